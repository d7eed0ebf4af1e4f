#pragma once
// The component pack's memo: a multi-line text box whose lines can be counted, read and
// replaced one at a time, in place. Lines are counted as the platform counts them: a final line
// break ends the last line, it does not start an empty one.

#include <QPlainTextEdit>

namespace kavro::ui {

class CxMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CxMemo(QWidget* parent = nullptr);

    int lineCount() const;
    QString line(int index) const;
    // Replaces one line without touching the rest of the text.
    void replaceLine(int index, const QString& text);
    QStringList lines() const;
    void setLines(const QStringList& lines);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace kavro::ui
