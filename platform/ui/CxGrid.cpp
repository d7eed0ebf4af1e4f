/*
 * Shows a query in a table view and paints a row of summaries below it. setQuery replaces the
 * model, sizes the columns and fills the footer, and the model's signals then have updateFooter
 * compute the texts again. GridFooter only paints those texts, at positions it takes from the
 * view's header. With a custom-draw handler set, CellDelegate asks cellPaint for the colours of a
 * cell before drawing it.
 */
#include "CxGrid.h"

#include "PackTexts.h"
#include "platform/core/Convert.h"
#include "platform/db/Query.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace kavro::ui {

namespace {
// Room around a column title: the header's margins.
constexpr int kTitlePadding = 12;
} // namespace

// The summary row: one cell under each column, kept in line with the view's header.
class GridFooter : public QWidget {
public:
    explicit GridFooter(QTableView* view, QWidget* parent) : QWidget(parent), view_(view)
    {
        setFixedHeight(fontMetrics().height() + 8);
        // The footer keeps no positions of its own, so a resized column, a changed header layout
        // or a sideways scroll must repaint it.
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
        connect(view->horizontalHeader(), &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }

    // One text for each column, by column index, written by CxGrid::updateFooter. An empty text
    // still gets its framed cell.
    std::vector<QString> texts;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const QHeaderView* header = view_->horizontalHeader();
        // The header gives section positions relative to the scrolled viewport; this shifts them
        // into the footer's own coordinates.
        const int offset = view_->viewport()->x() + view_->x() - x() + (view_->verticalHeader()->isVisible() ? 0 : 0);
        for (int c = 0; c < int(texts.size()) && c < header->count(); ++c) {
            const QRect cell(offset + header->sectionViewportPosition(c), 1, header->sectionSize(c), height() - 2);
            painter.setPen(palette().mid().color());
            // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence
            // the shrinking by one.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.setPen(palette().windowText().color());
            painter.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, texts[c]);
        }
    }

private:
    QTableView* view_;
};

// Draws cells in the colours the grid's custom-draw handler chose.
class CellDelegate : public QStyledItemDelegate {
public:
    // The grid becomes the delegate's parent and so its owner; QObject takes only a non-const
    // parent, which is why the const is cast away.
    explicit CellDelegate(const CxGrid* grid) : QStyledItemDelegate(const_cast<CxGrid*>(grid)), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const CxCellPaint cell = grid_->cellPaint(index.row(), index.column());
        painter->fillRect(option.rect, cell.background);
        QStyleOptionViewItem colored = option;
        // The selected state is cleared so that the style does not paint its highlight over the
        // handler's colours. cellPaint has already started a selected row from the highlight
        // colours.
        colored.state &= ~QStyle::State_Selected;
        colored.palette.setColor(QPalette::Text, cell.textColor);
        colored.palette.setColor(QPalette::Base, cell.background);
        colored.backgroundBrush = cell.background;
        QStyledItemDelegate::paint(painter, colored, index);
    }

private:
    const CxGrid* grid_;
};

// The footer's constructor reads view_, so view_ has to stay declared before footer_ in the class.
CxGrid::CxGrid(QWidget* parent) : QWidget(parent), view_(new QTableView(this)), footer_(new GridFooter(view_, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(19);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->setAlternatingRowColors(true);
    footer_->hide();
}

void CxGrid::setQuery(db::Query* query, std::vector<CxGridColumn> columns)
{
    columns_ = std::move(columns);
    std::vector<GridColumn> gridColumns;
    for (const auto& c : columns_)
        gridColumns.push_back(c.column);
    // Deleting the old model also ends its connections to this grid, so updateFooter is not called
    // for a query that is no longer shown.
    delete model_;
    model_ = new QueryModel(query, this);
    model_->setColumns(std::move(gridColumns));
    view_->setModel(model_);
    // the width the column asks for, wider where its (translated) title needs more
    const QFontMetrics titles = view_->horizontalHeader()->fontMetrics();
    for (int c = 0; c < int(columns_.size()); ++c) {
        // A width of 60 under a title 70 pixels wide gives max(60, 70 + 12) = 82. A width of 0 or
        // less leaves the view's default.
        if (columns_[c].column.width > 0)
            view_->setColumnWidth(c, std::max(columns_[c].column.width,
                                              titles.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()) + kTitlePadding));
    }
    view_->horizontalHeader()->setStretchLastSection(true);
    connect(model_, &QAbstractItemModel::modelReset, this, &CxGrid::updateFooter);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &CxGrid::updateFooter);
    connect(model_, &QAbstractItemModel::dataChanged, this, &CxGrid::updateFooter);
    // The signals were connected only now, so rows the query already holds have to be summed by a
    // direct call.
    updateFooter();
}

void CxGrid::setFooterVisible(bool visible)
{
    footer_->setVisible(visible);
}

bool CxGrid::footerVisible() const
{
    // isVisible would also be false while the grid itself is not on screen; isHidden tells only
    // whether the footer was switched off.
    return !footer_->isHidden();
}

// An empty handler brings back a plain QStyledItemDelegate. The repaint makes the cells already on
// screen take the new colours.
void CxGrid::setCustomDrawCell(CxCustomDrawCell handler)
{
    customDraw_ = std::move(handler);
    view_->setItemDelegate(customDraw_ ? new CellDelegate(this) : new QStyledItemDelegate(view_));
    view_->viewport()->update();
}

// Fills in the default colours first and then lets the handler change them. Of what the handler
// changes, CellDelegate uses only the two colours: the text it draws comes from the model.
CxCellPaint CxGrid::cellPaint(int row, int column) const
{
    CxCellPaint cell;
    cell.row = row;
    cell.column = column;
    // Selected means the row of the current index, so every cell of that row counts, in line with
    // the view's row selection.
    cell.selected = view_->currentIndex().isValid() && view_->currentIndex().row() == row;
    cell.text = model_ ? model_->index(row, column).data().toString() : QString();
    const QPalette& palette = view_->palette();
    cell.textColor = palette.color(cell.selected ? QPalette::HighlightedText : QPalette::Text);
    cell.background = palette.color(cell.selected ? QPalette::Highlight : QPalette::Base);
    if (customDraw_)
        customDraw_(cell);
    return cell;
}

QString CxGrid::footerText(int column) const
{
    return column >= 0 && column < int(footer_->texts.size()) ? footer_->texts[column] : QString();
}

void CxGrid::updateFooter()
{
    // Emptied first, so that no old text survives under a column without a summary, or when there
    // is no model.
    footer_->texts.assign(columns_.size(), QString());
    if (!model_)
        return;
    const db::Query* query = model_->query();
    // A missing or closed query counts as zero rows, so Count and Sum columns then show a
    // formatted 0 rather than nothing.
    const int rows = query && query->active() ? query->recordCount() : 0;
    for (int c = 0; c < int(columns_.size()); ++c) {
        const CxGridColumn& column = columns_[c];
        if (column.summary == Summary::None)
            continue;
        double value = rows;
        if (column.summary == Summary::Sum) {
            value = 0;
            const int field = model_->fieldIndex(c);
            // Sum reads every row of the query again; a negative field index skips the loop and
            // leaves the sum at 0.
            for (int r = 0; field >= 0 && r < rows; ++r)
                value += query->value(r, field).toDouble();
        }
        const QString format = column.summaryFormat.isEmpty() ? QStringLiteral(",0.##") : column.summaryFormat;
        footer_->texts[c] = formatFloatPattern(format, value);
    }
    footer_->update();
}

} // namespace kavro::ui
