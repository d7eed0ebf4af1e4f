/*
 * Puts a query's rows into a read-only table view and keeps a selected column that outlives
 * reloads. setQuery builds a fresh model and wires it: moves of the current cell update
 * selectedColumn_, and a model reset applies the widths again and puts the cursor back on the
 * first row in that column. The narrow vertical header draws its marker from the view's current
 * index, so the grid repaints it on every move.
 */
#include "DbGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeader>
#include <algorithm>

namespace kavro::ui {

namespace {
// Room around a column title: the header's margins and its sort mark.
constexpr int kTitlePadding = 12;

// The indicator column left of the rows: a marker on the current row, no row numbers (a
// 12-pixel column cannot show them whole).
class RowIndicator : public QHeaderView {
public:
    explicit RowIndicator(QTableView* view) : QHeaderView(Qt::Vertical, view), view_(view) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        const QModelIndex current = view_->currentIndex();
        if (!current.isValid() || current.row() != logicalIndex)
            return;
        const QPoint middle = rect.center();
        // A triangle pointing right, four pixels across and eight high, around the section's
        // middle.
        const QPolygon marker({QPoint(middle.x() - 2, middle.y() - 4), QPoint(middle.x() - 2, middle.y() + 4),
                               QPoint(middle.x() + 2, middle.y())});
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(marker);
        painter->restore();
    }

private:
    const QTableView* view_;
};
} // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalHeader(new RowIndicator(this));
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::titleClicked);
}

void DbGrid::setClickableTitles(bool clickable)
{
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(clickable);
    QFont font = header->font();
    font.setBold(clickable);
    header->setFont(font);
}

void DbGrid::setQuery(db::Query* query, std::vector<GridColumn> columns)
{
    // The connections made to the old model end with it, so repeated calls do not stack up reset
    // handlers.
    delete model_;
    model_ = new QueryModel(query, this);
    model_->setColumns(std::move(columns));
    setModel(model_);
    // setModel creates a new selection model, so this connection has to follow it and be made
    // again for each query.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            selectedColumn_ = current.column();
        verticalHeader()->viewport()->update();
    });
    // Connected after setModel, so the view's own reset, which clears the current index, has run
    // before this slot sets a new one.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        // A remembered column past the end falls back to the last one: column 5 in a three-column
        // result gives min(5, 2) = 2.
        if (model_->rowCount() > 0)
            setCurrentIndex(model_->index(0, std::min(selectedColumn_, model_->columnCount() - 1)));
    });
    applyWidths();
}

void DbGrid::applyWidths()
{
    if (!model_)
        return;
    // the width the column asks for, wider where its (translated) title needs more
    const QFontMetrics titles = horizontalHeader()->fontMetrics();
    // Columns without a positive width keep the view's own. A column asking for 40 pixels whose
    // title measures 50 gets max(40, 50 + 12) = 62.
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->columns()[c].width > 0)
            setColumnWidth(c, std::max(model_->columns()[c].width,
                                       titles.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()) + kTitlePadding));
}

int DbGrid::columnCount() const
{
    return model_ ? model_->columnCount() : 0;
}

int DbGrid::selectedIndex() const
{
    return selectedColumn_;
}

void DbGrid::setSelectedIndex(int column)
{
    if (!model_ || column < 0 || column >= model_->columnCount())
        return;
    // Kept even when there are no rows, so that the next reset can select it.
    selectedColumn_ = column;
    // Without a current cell row() is -1, which becomes the first row.
    if (model_->rowCount() > 0)
        setCurrentIndex(model_->index(std::max(0, currentIndex().row()), column));
}

} // namespace kavro::ui
