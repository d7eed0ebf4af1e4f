#pragma once
// The component pack's localizer: loads translated pack texts from a file and, while active,
// puts those of its selected language in place of the built-in ones.
//
// File format (UTF-8): one section per language, in the file's order; each line of a section is
// a pack text's key, "=" and its translation; lines starting with ";" or "#" are comments.
//
//   [English]
//   MemoUndo=&Undo
//   [Português (Brasil)]
//   MemoUndo=&Desfazer

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace kavro::ui {

class Localizer {
public:
    // Reads the file; an unreadable file raises kavro::Exception and leaves nothing loaded.
    void loadFromFile(const QString& path);
    const QStringList& languages() const { return names_; }

    // The selected language, counted from 0; limited to the last language of the file.
    int languageIndex() const { return index_; }
    void setLanguageIndex(int index);

    bool active() const { return active_; }
    // Activating with no language loaded leaves the built-in texts.
    void setActive(bool active);

private:
    QStringList names_;
    std::vector<QHash<QString, QString>> texts_;
    int index_ = 0;
    bool active_ = false;
};

} // namespace kavro::ui
