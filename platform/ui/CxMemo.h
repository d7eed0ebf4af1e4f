#pragma once
// The component pack's memo: a multi-line text box whose lines can be counted, read and
// replaced one at a time, in place. Lines are counted as the platform counts them: a final line
// break ends the last line, it does not start an empty one. Lines can be flagged: a flagged line
// is drawn in red until it is edited, without its text changing.

#include <QPlainTextEdit>

#include <vector>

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
    // The lines as views into `text`, which receives the memo's whole text: no line is copied on
    // its own. The views hold as long as `text` does.
    QList<QStringView> lineViews(QString& text) const;
    void setLines(const QStringList& lines);

    // Flags the lines at these indexes and clears every other line's flag. A flag is kept in the
    // line itself and drawn over it: the text, the undo history and what is typed next stay as
    // they are, and a flagged line that is edited loses its flag.
    void setFlaggedLines(const std::vector<int>& indexes);

    // A text to append to a line, which it then flags.
    struct LineMark {
        int line;
        QString text;
    };
    // Appends each mark's text to its line and flags the line, all in one edit (one step of the
    // undo history). The marked lines are laid out again once, when they are next drawn, rather
    // than once per mark: marking every line of a long text costs about what reading it does.
    // Marks are given in the order of their lines; a line that does not exist is left alone.
    void markLines(const std::vector<LineMark>& marks);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class FlagPainter;
    FlagPainter* flagPainter_;
};

} // namespace kavro::ui
