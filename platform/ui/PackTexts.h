#pragma once
// The component pack's own captions and messages. Built-in texts are English, as the pack ships
// them; a localizer replaces them with the translations of its active language. While the module
// speaks another language than Portuguese, the module's catalogue translates them instead: the
// localizer's file is the pack's, and its selected language is not the one the host chose.

#include <QHash>
#include <QString>

namespace kavro::ui {

enum class PackText { MemoUndo, MemoRedo, MemoCut, MemoCopy, MemoPaste, MemoDelete, MemoSelectAll, GridNoData };

class PackTexts {
public:
    static QString text(PackText id);
    // The name a localization file gives the text (e.g. "MemoUndo").
    static QString key(PackText id);
    static QString builtIn(PackText id);
    // Translations by key; texts without a translation keep their built-in form.
    static void setTranslations(QHash<QString, QString> translations);
    static void reset();
    // Whether the module's catalogue (QCoreApplication::translate) gives the texts.
    static void useCatalogue(bool use);
};

} // namespace kavro::ui
