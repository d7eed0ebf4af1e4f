#include "CxMemo.h"

#include "PackTexts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include <algorithm>

namespace kavro::ui {

namespace {
// A flagged line remembers the text it was flagged with: once the text differs, the flag no
// longer holds.
struct LineFlag : QTextBlockUserData {
    explicit LineFlag(QString flaggedText) : text(std::move(flaggedText)) {}
    QString text;
};

bool holdsFlag(const QTextBlock& block)
{
    const auto* flag = static_cast<const LineFlag*>(block.userData());
    return flag && flag->text == block.text();
}
} // namespace

// Draws flagged lines in red. Its formats are the layout's own, not the document's: nothing of
// them is saved in the text or inherited by what is typed after a flagged line.
class CxMemo::FlagPainter : public QSyntaxHighlighter {
public:
    explicit FlagPainter(QTextDocument* document) : QSyntaxHighlighter(document)
    {
        format_.setForeground(QColor(0xB0, 0x00, 0x00));
        format_.setBackground(QColor(0xFF, 0xE1, 0xE1));
    }

protected:
    void highlightBlock(const QString& text) override
    {
        if (holdsFlag(currentBlock()))
            setFormat(0, int(text.size()), format_);
    }

private:
    QTextCharFormat format_;
};

CxMemo::CxMemo(QWidget* parent) : QPlainTextEdit(parent), flagPainter_(new FlagPainter(document()))
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

int CxMemo::lineCount() const
{
    const QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    if (blocks == 1 && doc->firstBlock().length() <= 1)
        return 0;
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString CxMemo::line(int index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    return document()->findBlockByNumber(index).text();
}

void CxMemo::replaceLine(int index, const QString& text)
{
    if (index < 0 || index >= lineCount())
        return;
    const QTextBlock block = document()->findBlockByNumber(index);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

QStringList CxMemo::lines() const
{
    QStringList out;
    const int count = lineCount();
    out.reserve(count);
    QTextBlock block = document()->firstBlock();
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        out << block.text();
    return out;
}

void CxMemo::setLines(const QStringList& lines)
{
    setPlainText(lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void CxMemo::setFlaggedLines(const std::vector<int>& indexes)
{
    std::vector<int> wanted = indexes;
    std::sort(wanted.begin(), wanted.end());
    auto next = wanted.begin();
    int index = 0;
    // one walk over the lines; only those whose flag changes are drawn again
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next(), ++index) {
        while (next != wanted.end() && *next < index)
            ++next;
        const bool flag = next != wanted.end() && *next == index;
        const bool flagged = holdsFlag(block);
        if (flag && !flagged)
            block.setUserData(new LineFlag(block.text()));
        else if (!flag && block.userData())
            block.setUserData(nullptr);
        if (flag != flagged)
            flagPainter_->rehighlightBlock(block);
    }
}

void CxMemo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const bool writable = !isReadOnly();
    const bool selection = textCursor().hasSelection();
    menu.addAction(PackTexts::text(PackText::MemoUndo), this, &QPlainTextEdit::undo)->setEnabled(writable && document()->isUndoAvailable());
    menu.addAction(PackTexts::text(PackText::MemoRedo), this, &QPlainTextEdit::redo)->setEnabled(writable && document()->isRedoAvailable());
    menu.addSeparator();
    menu.addAction(PackTexts::text(PackText::MemoCut), this, &QPlainTextEdit::cut)->setEnabled(writable && selection);
    menu.addAction(PackTexts::text(PackText::MemoCopy), this, &QPlainTextEdit::copy)->setEnabled(selection);
    menu.addAction(PackTexts::text(PackText::MemoPaste), this, &QPlainTextEdit::paste)->setEnabled(writable && canPaste());
    menu.addAction(PackTexts::text(PackText::MemoDelete), this, [this] { textCursor().removeSelectedText(); })->setEnabled(writable && selection);
    menu.addSeparator();
    menu.addAction(PackTexts::text(PackText::MemoSelectAll), this, &QPlainTextEdit::selectAll);
    menu.exec(event->globalPos());
}

} // namespace kavro::ui
