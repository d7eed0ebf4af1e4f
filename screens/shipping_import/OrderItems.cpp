/*
 * Holds an order's items in memory and draws their progress. load() fills the list in the query's
 * row order, and an item's position there stands for it elsewhere: indexOf() returns it, label()
 * takes it, and showItemProgress() uses it for both the count in lidas and the list row. Loading
 * another order therefore makes earlier indexes and counts meaningless.
 */
#include "OrderItems.h"

#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QLocale>

#include <cmath>

namespace kavro::shipping {

namespace {
const QLocale& brasil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QString count(double value)
{
    // Whole numbers lose their decimals, others get three with a Brazilian comma: 12 gives "12",
    // 2.5 gives "2,500".
    return brasil().toString(value, 'f', value == std::floor(value) ? 0 : 3);
}

// The list's words, in the active language.
struct ListTexts {
    Q_DECLARE_TR_FUNCTIONS(kavro::shipping::OrderItems)
};

QString plural(double value, const QString& one, const QString& many)
{
    return value == 1 ? one : many;
}
} // namespace

void OrderItems::load(db::Query& query, double pedido)
{
    // Cleared before the query runs, so an error leaves no items of the previous order.
    items_.clear();
    query.close();
    query.setParam(QStringLiteral("sequencial_pedido"), pedido);
    query.open();
    const int produto = query.fieldIndex(QStringLiteral("sequencial_produto"));
    const int codigo = query.fieldIndex(QStringLiteral("codigo_produto"));
    const int descricao = query.fieldIndex(QStringLiteral("descricao"));
    const int quantidade = query.fieldIndex(QStringLiteral("quantidade"));
    const int expedidas = query.fieldIndex(QStringLiteral("caixas_expedidas"));
    items_.reserve(std::size_t(query.recordCount()));
    for (int row = 0; row < query.recordCount(); ++row) {
        items_.push_back({qint64(db::Field::toFloat(query.value(row, produto))), db::Field::toString(query.value(row, codigo)),
                          db::Field::toString(query.value(row, descricao)), db::Field::toFloat(query.value(row, quantidade)),
                          db::Field::toInteger(query.value(row, expedidas))});
    }
}

int OrderItems::indexOf(qint64 produto) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].produto == produto)
            return int(i);
    return -1;
}

QString OrderItems::label(int index) const
{
    const OrderItem& item = at(index);
    return item.codigo + QLatin1Char(' ') + item.descricao;
}

void showItemProgress(QListWidget& list, const OrderItems& items, const std::vector<int>& lidas)
{
    // Rows are added or dropped only at the end, so the others keep their text for the comparison
    // below. takeItem() hands over ownership, hence the delete.
    while (list.count() > items.size())
        delete list.takeItem(list.count() - 1);
    while (list.count() < items.size())
        list.addItem(new QListWidgetItem);
    for (int i = 0; i < items.size(); ++i) {
        const OrderItem& item = items.at(i);
        // Where lidas is shorter than the items, the remaining items count as having nothing read.
        const int lidasAgora = i < int(lidas.size()) ? lidas[std::size_t(i)] : 0;
        const double contadas = item.expedidas + lidasAgora;
        // One arg() call fills all places at once, so a "%1" inside a description is not itself
        // replaced.
        QString text = ListTexts::tr("%1: %2 de %3 %4")
                           .arg(items.label(i), count(contadas), count(item.quantidade),
                                plural(item.quantidade, ListTexts::tr("caixa"), ListTexts::tr("caixas")));
        if (item.expedidas > 0)
            if (item.expedidas > 0)
            text += QStringLiteral(" (%1 %2)").arg(count(item.expedidas),
                                                  plural(item.expedidas, ListTexts::tr("expedida"), ListTexts::tr("expedidas")));
        QColor colour;
        // For 10 asked and 4 shipped, 6 read make 10, complete; 7 read make 11, "1 a mais".
        if (contadas > item.quantidade) {
            text += ListTexts::tr(" — %1 a mais").arg(count(contadas - item.quantidade));
            colour = QColor(0xB0, 0x00, 0x00);
        } else if (contadas == item.quantidade && item.quantidade > 0) {
            text += ListTexts::tr(" — completo");
            colour = QColor(0x0B, 0x66, 0x23);
        }
        // a row that reads as before is left alone: nothing of the list is drawn again for it
        QListWidgetItem* row = list.item(i);
        // Colour and weight go with the ending of the text, so equal text means equal looks.
        if (row->text() == text)
            continue;
        row->setText(text);
        row->setToolTip(text);
        row->setForeground(colour.isValid() ? QBrush(colour) : QBrush());
        QFont font = list.font();
        font.setBold(colour.isValid());
        row->setFont(font);
    }
}

} // namespace kavro::shipping
