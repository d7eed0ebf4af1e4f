#pragma once
// The component pack's grid: a read-only table view over a query (its data area) with centred
// column headers and an optional footer row of summaries (sum or count) under chosen columns.

#include "QueryModel.h"

#include <QColor>
#include <QTableView>
#include <QWidget>
#include <functional>

namespace kavro::ui {

enum class Summary { None, Sum, Count };

// How one cell is drawn: a custom-draw handler may change the colours before the grid draws it.
struct CxCellPaint {
    int row = 0;
    int column = 0;
    bool selected = false;
    QString text; // the cell's display text
    QColor textColor;
    QColor background;
};
using CxCustomDrawCell = std::function<void(CxCellPaint& cell)>;

struct CxGridColumn {
    GridColumn column;
    Summary summary = Summary::None;
    QString summaryFormat; // display pattern (formatFloatPattern); empty: ",0.##"
};

class GridFooter;

class CxGrid : public QWidget {
    Q_OBJECT
public:
    explicit CxGrid(QWidget* parent = nullptr);

    // The data area, named after the grid's table view.
    QTableView* view() const { return view_; }
    void setQuery(db::Query* query, std::vector<CxGridColumn> columns);
    QueryModel* queryModel() const { return model_; }

    void setFooterVisible(bool visible);
    bool footerVisible() const;
    // The footer's text under a column (empty where it has no summary).
    QString footerText(int column) const;

    // Called before each cell is drawn; the cell's rectangle is filled with the background
    // it leaves, and its text drawn in its text colour.
    void setCustomDrawCell(CxCustomDrawCell handler);
    // The colours the grid draws a cell with (after the custom-draw handler).
    CxCellPaint cellPaint(int row, int column) const;

private:
    void updateFooter();

    QTableView* view_;
    GridFooter* footer_;
    QueryModel* model_ = nullptr;
    std::vector<CxGridColumn> columns_;
    CxCustomDrawCell customDraw_;
};

} // namespace kavro::ui
