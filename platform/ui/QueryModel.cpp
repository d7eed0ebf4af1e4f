/*
 * Serves a db::Query to Qt's views by translating columns into field indexes. reset() rebuilds
 * that mapping when the query opens or closes or the columns change, and data(), flags() and
 * setData() read it through fieldIndex(). Rows are not copied: values come from the query on each
 * call, and its signals are turned into model notifications. query_ becomes null if the query is
 * destroyed first.
 */
#include "QueryModel.h"

#include "platform/db/Query.h"

namespace kavro::ui {

QueryModel::QueryModel(db::Query* query, QObject* parent) : QAbstractTableModel(parent), query_(query)
{
    connect(query, &db::Query::opened, this, &QueryModel::reset);
    connect(query, &db::Query::closed, this, &QueryModel::reset);
    connect(query, &db::Query::rowAppended, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(query, &db::Query::valueChanged, this, [this](int row, int field) {
        // Several columns may show the same field, so the scan does not stop at the first match.
        for (int c = 0; c < columnCount(); ++c)
            if (fieldIndex(c) == field)
                emit dataChanged(index(row, c), index(row, c));
    });
    reset();
}

void QueryModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    // An empty list switches back to automatic columns, which reset() then fills from the query's
    // fields.
    autoColumns_ = columns_.empty();
    endResetModel();
    reset();
}

void QueryModel::reset()
{
    beginResetModel();
    if (autoColumns_) {
        columns_.clear();
        if (query_)
            for (const auto& field : query_->fields())
            {
                GridColumn column;
                column.fieldName = field.name;
                columns_.push_back(column);
            }
    }
    fieldIndexes_.clear();
    // Kept parallel to columns_: one entry per column, -1 where the query lacks the field, so that
    // column's cells stay empty.
    for (const auto& column : columns_)
        fieldIndexes_.push_back(query_ ? query_->fieldIndex(column.fieldName) : -1);
    endResetModel();
}

int QueryModel::fieldIndex(int column) const
{
    return column >= 0 && column < int(fieldIndexes_.size()) ? fieldIndexes_[column] : -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gives 0, as does a closed or destroyed query.
    return parent.isValid() || !query_ || !query_->active() ? 0 : query_->recordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !query_)
        return {};
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    const QVariant value = query_->value(index.row(), field);
    const bool checkBox = columns_[index.column()].checkBox;
    switch (role) {
    case Qt::DisplayRole:
        return checkBox ? QVariant() : QVariant(db::Field::toString(value));
    case Qt::CheckStateRole:
        if (!checkBox)
            return {};
        // Only 1 shows as ticked; 0, null and 2 all show unticked.
        return value.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole: {
        const Qt::Alignment alignment = columns_[index.column()].alignment;
        if (alignment)
            return QVariant::fromValue(alignment);
        const bool number = query_->fields()[field].kind == db::FieldKind::Float;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Without a field behind it a check box could not store a tick, so it is not offered.
    if (index.isValid() && index.column() < int(columns_.size()) && columns_[index.column()].checkBox
        && fieldIndex(index.column()) >= 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable) || !query_)
        return false;
    // Qt::Checked is 2 while the field holds 1, hence the conversion. dataChanged is not emitted
    // here; it comes from the valueChanged handler in the constructor.
    const bool ticked = value.toInt() == Qt::Checked;
    query_->setValue(index.row(), fieldIndex(index.column()), ticked ? 1 : 0);
    return true;
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const GridColumn& column = columns_[section];
        return column.caption.isEmpty() ? column.fieldName : column.caption;
    }
    return {};
}

} // namespace kavro::ui
