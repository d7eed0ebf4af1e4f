#include "BoxCheck.h"

#include <QCoreApplication>

#include "OrderItems.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "platform/db/TextList.h"

namespace kavro::shipping {

namespace {
QString caixasParam()
{
    return QStringLiteral("caixas");
}
} // namespace

BoxCheck::BoxCheck(db::Query& lookup, db::Query& insert, db::Query& product, const OrderItems& items, int empresa,
                   const QStringList& acceptedBefore)
    : lookup_(lookup), insert_(insert), product_(product), items_(items), empresa_(empresa)
{
    accepted_.reserve(acceptedBefore.size());
    for (const QString& caixa : acceptedBefore)
        accepted_.insert(caixa);
}

void BoxCheck::check(const QStringList& lines, std::span<const int> which, std::vector<LineVerdict>& verdicts)
{
    // Each number once per batch, and a box accepted before is not looked up again: its line
    // is a duplicate whatever the stock says. A text holding a NUL character names no box, and
    // no server takes it as text.
    std::vector<QStringView> caixas;
    caixas.reserve(which.size());
    std::vector<QStringView> lookup;
    std::vector<std::size_t> lookedUp; // the index into `which` of each number looked up
    for (std::size_t i = 0; i < which.size(); ++i) {
        const QStringView caixa = QStringView(lines[which[i]]).trimmed();
        caixas.push_back(caixa);
        if (!accepted_.contains(caixa) && !caixa.contains(QChar::Null)) {
            lookup.push_back(caixa);
            lookedUp.push_back(i);
        }
    }
    // the row of the stock's answer for each line, -1 for none
    std::vector<int> found(which.size(), -1);
    int empresa = -1;
    int produto = -1;
    int peso = -1;
    int tara = -1;
    if (!lookup.empty()) {
        lookup_.close();
        lookup_.setParam(caixasParam(), db::jsonTextArray(lookup));
        lookup_.open();
        const int ordem = lookup_.fieldIndex(QStringLiteral("ordem"));
        empresa = lookup_.fieldIndex(QStringLiteral("codigo_empresa"));
        produto = lookup_.fieldIndex(QStringLiteral("sequencial_produto"));
        peso = lookup_.fieldIndex(QStringLiteral("peso"));
        tara = lookup_.fieldIndex(QStringLiteral("tara_total"));
        for (int row = 0; row < lookup_.recordCount(); ++row) {
            const int place = db::Field::toInteger(lookup_.value(row, ordem));
            if (place < 1 || place > int(lookup.size()))
                throw Exception(QStringLiteral("Q_ValidaEtiquetas: resposta para a etiqueta %1 de %2").arg(place).arg(lookup.size()));
            int& line = found[lookedUp[std::size_t(place - 1)]];
            if (line < 0)
                line = row; // only the first box of a number counts
        }
    }

    // Each line in turn: an error on one (a company that is no number) leaves the verdicts
    // before it standing and their boxes written, as when the lines were looked up one at a time.
    const QString naoDisponivel = QCoreApplication::translate("kavro::shipping::BoxCheck", " Não Disponível");
    const QString duplicado = QCoreApplication::translate("kavro::shipping::BoxCheck", " Duplicado");
    verdicts.reserve(verdicts.size() + which.size());
    std::vector<QStringView> aceitas;
    try {
        for (std::size_t i = 0; i < which.size(); ++i) {
            LineVerdict verdict;
            verdict.line = which[i];
            const int row = found[i];
            if (accepted_.contains(caixas[i])) {
                verdict.verdict = Verdict::Duplicate;
                verdict.mark = duplicado;
            } else if (row < 0) {
                verdict.verdict = Verdict::NotAvailable;
                verdict.mark = naoDisponivel;
            } else if (const int company = db::Field::toInteger(lookup_.value(row, empresa)); company != empresa_) {
                verdict.verdict = Verdict::OtherCompany;
                verdict.mark = otherCompanyMark(company);
            } else if (const qint64 product = qint64(db::Field::toFloat(lookup_.value(row, produto)));
                       (verdict.item = items_.indexOf(product)) < 0) {
                verdict.verdict = Verdict::NotOnOrder;
                verdict.mark = notOnOrderMark(product);
            } else {
                verdict.verdict = Verdict::Accepted;
                verdict.peso = db::Field::toFloat(lookup_.value(row, peso));
                verdict.tara = db::Field::toFloat(lookup_.value(row, tara));
                accepted_.insert(caixas[i]);
                aceitas.push_back(caixas[i]);
            }
            verdicts.push_back(std::move(verdict));
        }
    } catch (...) {
        insertSelection(aceitas);
        throw;
    }
    insertSelection(aceitas);
}

const QString& BoxCheck::otherCompanyMark(int empresa)
{
    auto mark = otherCompanyMarks_.find(empresa);
    if (mark == otherCompanyMarks_.end())
        mark = otherCompanyMarks_.insert(
            empresa, QCoreApplication::translate("kavro::shipping::BoxCheck", " Pertence a Empresa ") + QString::number(empresa));
    return *mark;
}

const QString& BoxCheck::notOnOrderMark(qint64 produto)
{
    auto mark = notOnOrderMarks_.find(produto);
    if (mark == notOnOrderMarks_.end()) {
        product_.close();
        product_.setParam(QStringLiteral("sequencial_produto"), double(produto));
        product_.open();
        mark = notOnOrderMarks_.insert(
            produto, QCoreApplication::translate("kavro::shipping::BoxCheck", " Produto %1 não pertence ao pedido").arg(product_.fieldByName(QStringLiteral("codigo_produto")).asString()));
    }
    return *mark;
}

void BoxCheck::insertSelection(std::span<const QStringView> caixas)
{
    if (caixas.empty())
        return;
    insert_.setParam(caixasParam(), db::jsonTextArray(caixas));
    insert_.execSQL();
}

} // namespace kavro::shipping
