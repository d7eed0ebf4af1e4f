#pragma once
// A table model over a query's rows, for the grids. Columns name the query's fields; a grid
// without columns of its own shows every field under its name.

#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

namespace kavro::ui {

struct GridColumn {
    QString fieldName;
    QString caption;             // empty: the field's name
    int width = -1;              // pixels; -1 leaves it to the grid
    Qt::Alignment alignment = {}; // empty: numbers right, everything else left
    QString objectName;          // the column component's name, where it has one
    // A check box over a 0/1 field (ticked 1, unticked 0), edited in memory through
    // Query::setValue; the database is never written.
    bool checkBox = false;
};

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(db::Query* query, QObject* parent = nullptr);

    db::Query* query() const { return query_; }
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    // The query field shown in a column, -1 when the query has no such field.
    int fieldIndex(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void reset();

    QPointer<db::Query> query_;
    std::vector<GridColumn> columns_;
    bool autoColumns_ = true;
    std::vector<int> fieldIndexes_;
};

} // namespace kavro::ui
