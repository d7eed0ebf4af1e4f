#include "CxMemo.h"

#include "PackTexts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>

namespace kavro::ui {

CxMemo::CxMemo(QWidget* parent) : QPlainTextEdit(parent)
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
