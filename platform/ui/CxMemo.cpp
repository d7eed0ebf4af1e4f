#include "CxMemo.h"

#include "PackTexts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextLayout>
#include <QTextBlock>

#include <algorithm>
#include <optional>

namespace kavro::ui {

namespace {
// A flagged line remembers its revision when it was flagged: the document gives a line a new
// revision whenever its text changes (and gives it back its old one when the change is undone),
// so the flag holds exactly as long as the line is as it was flagged.
struct LineFlag : QTextBlockUserData {
    explicit LineFlag(int flaggedRevision) : revision(flaggedRevision) {}
    int revision;
};

bool holdsFlag(const QTextBlock& block)
{
    const auto* flag = static_cast<const LineFlag*>(block.userData());
    return flag && flag->revision == block.revision();
}
} // namespace

// Draws flagged lines in red. Its formats are the line layouts' own, not the document's: nothing
// of them is saved in the text or inherited by what is typed after a flagged line. A line is
// coloured when it is in view (a layout and its formats for every flagged line of a long text
// would cost far more memory than the text itself); a flagged line that is edited loses its
// colour at once.
class CxMemo::FlagPainter : public QObject {
public:
    explicit FlagPainter(CxMemo* memo) : QObject(memo), memo_(memo)
    {
        format_.setForeground(QColor(0xB0, 0x00, 0x00));
        format_.setBackground(QColor(0xFF, 0xE1, 0xE1));
        connect(memo->document(), &QTextDocument::contentsChange, this, &FlagPainter::contentsChanged);
    }

    // Colours the lines in view as their flags say.
    void paintInView()
    {
        const int lines = memo_->viewport()->height() / std::max(1, memo_->fontMetrics().lineSpacing()) + 2;
        QTextBlock block = memo_->firstVisibleBlock();
        for (int i = 0; i < lines && block.isValid(); ++i, block = block.next())
            paint(block);
    }

    // Colours a line as its flag says, when it is not already.
    void paint(const QTextBlock& block)
    {
        const bool flag = holdsFlag(block);
        QTextLayout* layout = block.layout();
        if (flag == !layout->formats().isEmpty())
            return;
        layout->setFormats(flag ? QList<QTextLayout::FormatRange>{{0, block.length() - 1, format_}} : QList<QTextLayout::FormatRange>{});
        memo_->document()->markContentsDirty(block.position(), block.length());
    }

private:
    // A flagged line whose text changed loses its flag and its colour.
    void contentsChanged(int from, int, int added)
    {
        QTextDocument* document = memo_->document();
        const QTextBlock last = document->findBlock(from + added);
        for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
            if (block.userData() && !holdsFlag(block)) {
                block.setUserData(nullptr);
                paint(block);
            }
            if (block == last)
                break;
        }
    }

    CxMemo* memo_;
    QTextCharFormat format_;
};

CxMemo::CxMemo(QWidget* parent) : QPlainTextEdit(parent), flagPainter_(new FlagPainter(this))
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
    // the document's text in one piece, cut at its line ends: far quicker than line by line
    QStringList out = document()->toRawText().split(QChar::ParagraphSeparator);
    out.resize(lineCount());
    return out;
}

QList<QStringView> CxMemo::lineViews(QString& text) const
{
    text = document()->toRawText();
    QList<QStringView> views = QStringView(text).split(QChar::ParagraphSeparator);
    views.resize(lineCount());
    return views;
}

void CxMemo::setLines(const QStringList& lines)
{
    setPlainText(lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void CxMemo::setFlaggedLines(const std::vector<int>& indexes)
{
    std::vector<int> wanted = indexes;
    if (!std::is_sorted(wanted.begin(), wanted.end()))
        std::sort(wanted.begin(), wanted.end());
    auto next = wanted.begin();
    int index = 0;
    // one walk over the lines; a line that loses its flag loses its colour at once, a newly
    // flagged line is coloured when it comes into view
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next(), ++index) {
        while (next != wanted.end() && *next < index)
            ++next;
        const bool flag = next != wanted.end() && *next == index;
        if (flag) {
            if (!holdsFlag(block))
                block.setUserData(new LineFlag(block.revision()));
        } else if (block.userData()) {
            block.setUserData(nullptr);
            flagPainter_->paint(block);
        }
    }
    flagPainter_->paintInView();
}

void CxMemo::markLines(const std::vector<LineMark>& marks)
{
    if (marks.empty())
        return;
    const int count = lineCount();
    QTextCursor cursor(document());
    // Within one edit the document reports a single change, from the first marked line to the
    // last, once the edit ends, and the layout then drops the old layouts of that range in one
    // go, instead of laying a line out again after every mark.
    cursor.beginEditBlock();
    QTextBlock block;
    int index = -1;
    std::optional<QTextCharFormat> format; // a plain text has one format: the first mark's is every mark's
    for (const LineMark& mark : marks) {
        if (mark.line < 0 || mark.line >= count || mark.line < index)
            continue;
        if (index < 0) {
            block = document()->findBlockByNumber(mark.line);
            index = mark.line;
        }
        for (; index < mark.line; ++index)
            block = block.next();
        cursor.setPosition(block.position() + block.length() - 1);
        if (!format)
            format = cursor.charFormat();
        cursor.insertText(mark.text, *format);
        block.setUserData(new LineFlag(block.revision()));
    }
    cursor.endEditBlock();
    flagPainter_->paintInView();
}

void CxMemo::paintEvent(QPaintEvent* event)
{
    flagPainter_->paintInView();
    QPlainTextEdit::paintEvent(event);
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
