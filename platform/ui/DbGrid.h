#pragma once
// The platform's data grid: a read-only table over a query with titled columns and a selected
// column that Enter can step through; its titles can be made bold and clickable.

#include "QueryModel.h"

#include <QTableView>

namespace kavro::ui {

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setQuery(db::Query* query, std::vector<GridColumn> columns = {});
    QueryModel* queryModel() const { return model_; }

    int columnCount() const;
    int selectedIndex() const;
    void setSelectedIndex(int column);

    // Bold column titles that report clicks through titleClicked.
    void setClickableTitles(bool clickable);

signals:
    void titleClicked(int column);

private:
    void applyWidths();

    QueryModel* model_ = nullptr;
    int selectedColumn_ = 0;
};

} // namespace kavro::ui
