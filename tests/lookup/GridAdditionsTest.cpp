// What the lookup dialogs added to the platform's grids: the check-box column edited in
// memory, the custom cell colours and the bold clickable titles.

#include "LookupFixture.h"

#include "platform/ui/CxGrid.h"
#include "platform/ui/DbGrid.h"

#include <QImage>
#include <QSignalSpy>

namespace kavro::test {
namespace {

// Checks what the grids do with one open query: edit a check-box column, colour cells through a
// handler, mark the current row and report clicks on titles. Each test gets a fresh query of two
// columns, a constant 1 named sel and the customer codes in ascending order, so row 0 is 101 and
// row 2 is 103. The base fixture has to be set up before the query opens, because that is when the
// database is attached and statements start being recorded.
class GridAdditionsTest : public LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        query.setSql({QStringLiteral("select 1 sel, codigo_cliente from kavro_fin.cliente order by codigo_cliente")});
        query.open();
    }
    db::Query query{QStringLiteral("Data_Base")};
};

TEST_F(GridAdditionsTest, CheckBoxColumnEditsTheRowInMemoryOnly)
{
    ui::QueryModel model(&query);
    std::vector<ui::GridColumn> columns(2);
    columns[0].fieldName = QStringLiteral("sel");
    columns[0].checkBox = true;
    columns[1].fieldName = QStringLiteral("codigo_cliente");
    model.setColumns(columns);

    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(model.setData(model.index(0, 1), Qt::Unchecked, Qt::CheckStateRole));

    // Opening the query has already sent its select, so the count is taken here and compared again
    // after the edit.
    const int statementsBefore = int(statements.size());
    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    // The tick is written back into the query's own row as 0, while the neighbouring row keeps its
    // 1.
    EXPECT_EQ(query.value(2, 0).toInt(), 0);
    EXPECT_EQ(query.value(1, 0).toInt(), 1);
    EXPECT_EQ(model.index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(int(statements.size()), statementsBefore); // nothing sent to the database
}

TEST_F(GridAdditionsTest, CustomDrawChoosesTheCellColours)
{
    ui::CxGrid grid;
    std::vector<ui::CxGridColumn> columns(2);
    columns[0].column.fieldName = QStringLiteral("sel");
    columns[1].column.fieldName = QStringLiteral("codigo_cliente");
    grid.setQuery(&query, columns);
    // Read before the handler is installed, as the baseline for a row the handler must leave
    // alone.
    const QColor plain = grid.cellPaint(1, 1).background;
    grid.setCustomDrawCell([](ui::CxCellPaint& cell) {
        if (cell.text == QStringLiteral("103"))
            cell.background = Qt::yellow;
    });
    EXPECT_EQ(grid.cellPaint(2, 1).background, QColor(Qt::yellow));
    EXPECT_EQ(grid.cellPaint(1, 1).background, plain);
}

TEST_F(GridAdditionsTest, TheRowIndicatorMarksTheCurrentRowAndNumbersNone)
{
    ui::DbGrid grid;
    grid.setQuery(&query);
    grid.resize(300, 200);
    grid.show();
    QHeaderView* indicator = grid.verticalHeader();
    EXPECT_EQ(indicator->width(), 12);
    // Grabs only the given row's slice of the header, so two rows can be compared pixel by pixel.
    const auto drawn = [indicator](int row) {
        return indicator->viewport()
            ->grab(QRect(0, indicator->sectionViewportPosition(row), indicator->width(), indicator->sectionSize(row)))
            .toImage();
    };
    grid.setCurrentIndex(grid.model()->index(1, 0));
    EXPECT_EQ(drawn(2), drawn(3)); // no row numbers: the rows look alike
    EXPECT_NE(drawn(1), drawn(2)); // the marker on the current row
    // Moving the current cell must also clear the marker from row 1, which then looks like row 2
    // again.
    grid.setCurrentIndex(grid.model()->index(3, 1));
    EXPECT_EQ(drawn(1), drawn(2));
    EXPECT_NE(drawn(3), drawn(2));
}

TEST_F(GridAdditionsTest, ClickableTitlesAreBoldAndReportTheColumn)
{
    ui::DbGrid grid;
    grid.setQuery(&query);
    grid.setClickableTitles(true);
    grid.resize(300, 200);
    grid.show();
    QSignalSpy clicks(&grid, &ui::DbGrid::titleClicked);
    clickTitle(&grid, 1);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_TRUE(grid.horizontalHeader()->font().bold());
}

} // namespace
} // namespace kavro::test
