/*
 * Turns a PackText id into the string to show, by one of two routes chosen by a process-wide flag.
 * entry() maps the id to its key and English text; text() then either asks Qt's installed
 * translators for that English text or looks the key up in a hash that setTranslations() replaces
 * whole. Both routes fall back to the English text. The flag and the hash are function statics,
 * used without a lock.
 */
#include "PackTexts.h"

#include <QCoreApplication>

namespace kavro::ui {

namespace {
QHash<QString, QString>& translations()
{
    static QHash<QString, QString> current;
    return current;
}

bool& catalogue()
{
    static bool use = false;
    return use;
}

// The built-in texts, for the module's catalogue.
[[maybe_unused]] const char* const kCatalogueTexts[] = {
    QT_TRANSLATE_NOOP("kavro::ui::PackTexts", "&Undo"),      QT_TRANSLATE_NOOP("kavro::ui::PackTexts", "&Redo"),
    QT_TRANSLATE_NOOP("kavro::ui::PackTexts", "Cu&t"),       QT_TRANSLATE_NOOP("kavro::ui::PackTexts", "&Copy"),
    QT_TRANSLATE_NOOP("kavro::ui::PackTexts", "&Paste"),     QT_TRANSLATE_NOOP("kavro::ui::PackTexts", "&Delete"),
    QT_TRANSLATE_NOOP("kavro::ui::PackTexts", "Select &All"),
    QT_TRANSLATE_NOOP("kavro::ui::PackTexts", "<No data to display>"),
};

struct Entry {
    const char* key;
    const char* builtIn;
};

Entry entry(PackText id)
{
    // Each English text here must also stand in kCatalogueTexts: lupdate collects only marked
    // literals, and translate() is given a variable.
    switch (id) {
    case PackText::MemoUndo: return {"MemoUndo", "&Undo"};
    case PackText::MemoRedo: return {"MemoRedo", "&Redo"};
    case PackText::MemoCut: return {"MemoCut", "Cu&t"};
    case PackText::MemoCopy: return {"MemoCopy", "&Copy"};
    case PackText::MemoPaste: return {"MemoPaste", "&Paste"};
    case PackText::MemoDelete: return {"MemoDelete", "&Delete"};
    case PackText::MemoSelectAll: return {"MemoSelectAll", "Select &All"};
    case PackText::GridNoData: return {"GridNoData", "<No data to display>"};
    }
    return {"", ""};
}
} // namespace

QString PackTexts::key(PackText id)
{
    return QString::fromLatin1(entry(id).key);
}

QString PackTexts::builtIn(PackText id)
{
    return QString::fromLatin1(entry(id).builtIn);
}

QString PackTexts::text(PackText id)
{
    if (catalogue())
        return QCoreApplication::translate("kavro::ui::PackTexts", entry(id).builtIn);
    return translations().value(key(id), builtIn(id));
}

void PackTexts::useCatalogue(bool use)
{
    catalogue() = use;
}

void PackTexts::setTranslations(QHash<QString, QString> next)
{
    translations() = std::move(next);
}

void PackTexts::reset()
{
    // Leaves the catalogue flag as it is; with the flag off, texts turn English again.
    translations().clear();
}

} // namespace kavro::ui
