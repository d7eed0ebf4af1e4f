#pragma once
// The component pack's own captions and messages. Built-in texts are English, as the pack ships
// them; a localizer replaces them with the translations of its active language.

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
};

} // namespace kavro::ui
