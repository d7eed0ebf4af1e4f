#pragma once
// What a box check makes of the lines it reads: each line is looked up among the boxes in stock
// (a batch of lines at a time, in two statements whatever the batch's size) and judged against
// the order, and the boxes it accepts are written into the selection table.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

namespace kavro::db {
class Query;
}

namespace kavro::shipping {

class OrderItems;

enum class Verdict {
    Accepted,
    NotAvailable, // no box of that number in stock, or shipped, or cancelled
    OtherCompany, // in a warehouse of another company than the order's
    Duplicate,    // a box already accepted
    NotOnOrder,   // a product the order does not have
};

struct LineVerdict {
    int line = 0;
    Verdict verdict = Verdict::NotAvailable;
    // The text the line gets appended (a leading blank included): " Não Disponível",
    // " Pertence a Empresa N", " Duplicado" or " Produto P não pertence ao pedido"; empty for an
    // accepted line.
    QString mark;
    int item = -1;   // Accepted: the order's item (OrderItems) of the box's product
    double peso = 0; // Accepted: the box's net weight
    double tara = 0; // Accepted: the box's tare
};

class BoxCheck {
public:
    // `lookup` is Q_ValidaEtiquetas, `insert` Q_InsereEtiquetas, `product` Q_CodigoProduto (the
    // code of a product the order does not have, for its mark); the order is `empresa`'s and
    // holds `items`. `acceptedBefore` holds the box numbers accepted before this check began: a
    // line naming one of them is a duplicate. The check keeps views into it, and into the lines
    // it is given: both must outlive it.
    BoxCheck(db::Query& lookup, db::Query& insert, db::Query& product, const OrderItems& items, int empresa,
             const QStringList& acceptedBefore);

    // Judges the lines `which` of `lines` (indexes into it, in ascending order) into `verdicts`
    // and writes the boxes it accepts into the selection table, in line order. A line is looked
    // up with the blanks of every kind around it removed, and its box written as looked up. An
    // error on one line leaves the verdicts before it given and their boxes written.
    void check(const QStringList& lines, std::span<const int> which, std::vector<LineVerdict>& verdicts);

private:
    void insertSelection(std::span<const QStringView> caixas);
    // The marks of the lines rejected for a reason that names something, made once per check.
    const QString& otherCompanyMark(int empresa);
    const QString& notOnOrderMark(qint64 produto);

    db::Query& lookup_;
    db::Query& insert_;
    db::Query& product_;
    const OrderItems& items_;
    int empresa_;
    QSet<QStringView> accepted_;
    QHash<int, QString> otherCompanyMarks_;
    QHash<qint64, QString> notOnOrderMarks_;
};

} // namespace kavro::shipping
