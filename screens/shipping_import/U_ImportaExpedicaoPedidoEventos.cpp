// The screen's event handlers: validating the order, checking the box numbers, shipping and
// reversing.

#include "U_ImportaExpedicaoPedido.h"

#include "ShippingStatements.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/db/LockGroup.h"
#include "platform/db/Query.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <optional>

namespace kavro::shipping {

namespace {
const QString kNaoDisponivel = QStringLiteral(" Não Disponível");
const QString kPertenceEmpresa = QStringLiteral(" Pertence a Empresa ");
const QString kDuplicado = QStringLiteral(" Duplicado");

// Runs `action`, then `finally` whatever happened; an error goes on once `finally` has run.
template <typename Action, typename Finally>
void withFinally(Action action, Finally finally)
{
    try {
        action();
    } catch (...) {
        finally();
        throw;
    }
    finally();
}
} // namespace

void TF_ImportaExpedicaoPedido::bValidaPedidoClick()
{
    if (EdtPedido->text().trimmed().isEmpty())
        throw Exception(QStringLiteral("Atenção! Pedido não informado"));

    Q_Pedido->close();
    Q_Pedido->setParam(QStringLiteral("sequencial_pedido"), strToFloat(EdtPedido->text()));
    Q_Pedido->open();

    if (Q_Pedido->fieldByName(QStringLiteral("situacao")).asString() != QLatin1String("A"))
        throw Exception(QStringLiteral("Operação não permitida pedido na situação ")
                        + Q_Pedido->fieldByName(QStringLiteral("descricao_situacao")).asString());
    if (Q_Pedido->fieldByName(QStringLiteral("sequencial_romaneio")).asString().isEmpty())
        throw Exception(QStringLiteral("Atenção Pedido não adicionado no Romaneio"));

    bValidaCodigoBarras->setEnabled(true);
    refreshExpedicao();
}

void TF_ImportaExpedicaoPedido::refreshExpedicao()
{
    Q_Expedicao->close();
    Q_Expedicao->setParam(QStringLiteral("sequencial_pedido"), EdtPedido->text());
    Q_Expedicao->open();
    bEstornar->setEnabled(Q_Expedicao->recordCount() > 0);
}

void TF_ImportaExpedicaoPedido::bValidaCodigoBarrasClick()
{
    Q_InsereCodigoBarra->close();
    Q_InsereCodigoBarra->open();
    PageControl1->setCurrentWidget(TabSheet1);

    // One lock for the whole check, not one per line (let go now and then for other writers).
    // What the check wrote stays written, also when an error stops it halfway.
    db::LockGroup lock(dataBase());
    {
        db::Query limpa(dataBase());
        limpa.setStatement(shippingStatement("LimpaClausulaIn"));
        limpa.execSQL();
    }

    // read when a box is found, as the order is only asked about then
    std::optional<int> empresaPedido;
    const QString numeroCaixa = QStringLiteral("numero_caixa");
    // A box read twice would be recorded twice against the order: only its first line counts.
    QSet<QString> aceitas;
    const int linhas = cxMemoCodigoBarras->lineCount();
    for (int i = 0; i < linhas; ++i) {
        const QString linha = cxMemoCodigoBarras->line(i);
        const QString caixa = linha.trimmed();
        if (aceitas.contains(caixa)) {
            cxMemoCodigoBarras->replaceLine(i, linha + kDuplicado);
            continue;
        }
        Q_ValidaEtiqueta->close();
        Q_ValidaEtiqueta->setParam(numeroCaixa, caixa);
        Q_ValidaEtiqueta->open();
        if (Q_ValidaEtiqueta->isEmpty()) {
            cxMemoCodigoBarras->replaceLine(i, linha + kNaoDisponivel);
            continue;
        }
        const int empresaCaixa = Q_ValidaEtiqueta->fieldByName(QStringLiteral("codigo_empresa")).asInteger();
        if (!empresaPedido)
            empresaPedido = Q_Pedido->fieldByName(QStringLiteral("codigo_empresa")).asInteger();
        if (empresaCaixa == *empresaPedido) {
            Q_InsereCodigoBarra->appendRecord({{numeroCaixa, linha}});
            aceitas.insert(caixa);
        } else {
            cxMemoCodigoBarras->replaceLine(i, linha + kPertenceEmpresa + QString::number(empresaCaixa));
        }
    }
    lock.end();

    Q_InsereCodigoBarra->close();
    Q_InsereCodigoBarra->open();
    bExpedir->setEnabled(Q_InsereCodigoBarra->recordCount() >= 1);
}

void TF_ImportaExpedicaoPedido::bExpedirClick()
{
    setProcessing(true);
    withFinally(
        [this] {
            bValidaPedidoClick();
            Q_expedir->close();
            Q_expedir->setParam(QStringLiteral("sequencial_pedido"), EdtPedido->text());
            Q_expedir->execSQL();
            ui::showMessage(ui::MessageIcon::Information, QStringLiteral("Expedição Realizada com Sucesso!"), this);
            PageControl1->setCurrentWidget(TabSheet3);
            refreshExpedicao();
        },
        [this] {
            bExpedir->setEnabled(false);
            setProcessing(false);
        });
}

void TF_ImportaExpedicaoPedido::bEstornarClick()
{
    withFinally(
        [this] {
            bValidaPedidoClick();
            setProcessing(true);
            Q_Estornar->close();
            Q_Estornar->setParam(QStringLiteral("sequencial_pedido"), EdtPedido->text());
            Q_Estornar->execSQL();
            Q_Expedicao->close();
            Q_Expedicao->setParam(QStringLiteral("sequencial_pedido"), EdtPedido->text());
            Q_Expedicao->open();
        },
        [this] {
            bEstornar->setEnabled(false);
            setProcessing(false);
        });
}

void TF_ImportaExpedicaoPedido::EdtPedidoChange()
{
    bExpedir->setEnabled(false);
    bEstornar->setEnabled(false);
}

void TF_ImportaExpedicaoPedido::EdtPedidoExit()
{
    bValidaPedidoClick();
}

void TF_ImportaExpedicaoPedido::setProcessing(bool visible)
{
    pnlProcessamento->setVisible(visible);
    if (visible)
        pnlProcessamento->raise();
    QCoreApplication::processEvents();
}

} // namespace kavro::shipping
