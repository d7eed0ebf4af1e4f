#pragma once
// The order's items as the screen follows them while its boxes are read: each product the order
// asks for, how many boxes of it, how many are shipped already; and the list beside the memo that
// shows how far each item has come.

#include <QString>

#include <vector>

class QListWidget;

namespace kavro::db {
class Query;
}

namespace kavro::shipping {

struct OrderItem {
    qint64 produto = 0; // sequencial_produto
    QString codigo;
    QString descricao;
    double quantidade = 0; // the boxes the order asks for
    int expedidas = 0;     // the boxes shipped against it already
};

class OrderItems {
public:
    // Reads the items of `pedido` through `query` (Q_ItensPedido), one per product.
    void load(db::Query& query, double pedido);
    void clear() { items_.clear(); }

    int size() const { return int(items_.size()); }
    const OrderItem& at(int index) const { return items_.at(std::size_t(index)); }
    // The item of a product; -1 when the order has none.
    int indexOf(qint64 produto) const;
    // The product as the operator knows it: "1001 Queijo minas frescal 500 g".
    QString label(int index) const;

private:
    std::vector<OrderItem> items_;
};

// Shows in `list` one row per item with the boxes counted against it: those shipped and, of
// `lidas`, those read and accepted since (one count per item). A complete item, and one with
// more boxes than the order asks for, say so.
void showItemProgress(QListWidget& list, const OrderItems& items, const std::vector<int>& lidas);

} // namespace kavro::shipping
