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
#include "platform/ui/UserError.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

namespace kavro::shipping {

namespace {
const QString kNaoDisponivel = QStringLiteral(" Não Disponível");
const QString kPertenceEmpresa = QStringLiteral(" Pertence a Empresa ");
const QString kDuplicado = QStringLiteral(" Duplicado");

QString sequencialPedido()
{
    return QStringLiteral("sequencial_pedido");
}

QString numeroCaixa()
{
    return QStringLiteral("numero_caixa");
}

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

// Marks a data-changing action as running while alive. An action that finds one running is not
// entered: it was started a second time (a double click, a key, a shortcut) while the first ran.
class ActionScope {
public:
    explicit ActionScope(bool& running) : running_(running), entered_(!running) { running_ = true; }
    ~ActionScope()
    {
        if (entered_)
            running_ = false;
    }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

    bool entered() const { return entered_; }

private:
    bool& running_;
    bool entered_;
};

// The order number typed in the field. A text that is no number tells the operator what to do;
// the conversion error stays for the error window's technical copy.
double orderNumber(const QString& text)
{
    try {
        return strToFloat(text);
    } catch (const EConvertError& error) {
        throw ui::EUserError(QStringLiteral("Informe um número de pedido válido"), error.message());
    }
}

QString orderText(double pedido)
{
    return QString::number(pedido, 'f', 0);
}
} // namespace

void TF_ImportaExpedicaoPedido::bValidaPedidoClick()
{
    if (EdtPedido->text().trimmed().isEmpty())
        throw Exception(QStringLiteral("Atenção! Pedido não informado"));

    validatedOrder_.reset();
    Q_Pedido->close();
    const double pedido = orderNumber(EdtPedido->text());
    Q_Pedido->setParam(sequencialPedido(), pedido);
    Q_Pedido->open();

    if (Q_Pedido->fieldByName(QStringLiteral("situacao")).asString() != QLatin1String("A"))
        throw Exception(QStringLiteral("Operação não permitida pedido na situação ")
                        + Q_Pedido->fieldByName(QStringLiteral("descricao_situacao")).asString());
    if (Q_Pedido->fieldByName(QStringLiteral("sequencial_romaneio")).asString().isEmpty())
        throw Exception(QStringLiteral("Atenção Pedido não adicionado no Romaneio"));

    validatedOrder_ = pedido;
    bValidaCodigoBarras->setEnabled(true);
    refreshExpedicao();
}

void TF_ImportaExpedicaoPedido::openExpedicao()
{
    Q_Expedicao->close();
    Q_Expedicao->setParam(sequencialPedido(), *validatedOrder_);
    Q_Expedicao->open();
}

void TF_ImportaExpedicaoPedido::refreshExpedicao()
{
    openExpedicao();
    bEstornar->setEnabled(Q_Expedicao->recordCount() > 0);
}

void TF_ImportaExpedicaoPedido::clearSelection()
{
    db::Query limpa(dataBase());
    limpa.setStatement(shippingStatement("LimpaClausulaIn"));
    limpa.execSQL();
    Q_InsereCodigoBarra->close();
    Q_InsereCodigoBarra->open();
}

void TF_ImportaExpedicaoPedido::bValidaCodigoBarrasClick()
{
    const ActionScope action(actionRunning_);
    if (!action.entered())
        return;
    // the boxes are checked against the order the field names now, even when the field was
    // edited and never left
    bValidaPedidoClick();

    PageControl1->setCurrentWidget(TabSheet1);
    QStringList accepted;
    std::vector<int> rejected;
    withFinally([&] { checkLines(accepted, rejected); },
                [&] {
                    // what the check wrote stays written, also when an error stops it halfway
                    checkedBoxes_ = CheckedBoxes{*validatedOrder_, accepted};
                    showCheckResult(accepted.size(), rejected);
                });

    Q_InsereCodigoBarra->close();
    Q_InsereCodigoBarra->open();
    bExpedir->setEnabled(Q_InsereCodigoBarra->recordCount() >= 1);
}

void TF_ImportaExpedicaoPedido::checkLines(QStringList& accepted, std::vector<int>& rejected)
{
    // One lock for the whole check, not one per line (let go now and then for other writers).
    db::LockGroup lock(dataBase());
    clearSelection();

    const int empresaPedido = Q_Pedido->fieldByName(QStringLiteral("codigo_empresa")).asInteger();
    // A box read twice would be recorded twice against the order: only its first line counts.
    QSet<QString> seen;
    const int linhas = cxMemoCodigoBarras->lineCount();
    for (int i = 0; i < linhas; ++i) {
        const QString linha = cxMemoCodigoBarras->line(i);
        // The box number as looked up is what the selection row holds, so the shipment block
        // matches exactly the box the check found, whatever blanks surrounded it.
        const QString caixa = linha.trimmed();
        if (seen.contains(caixa)) {
            cxMemoCodigoBarras->replaceLine(i, linha + kDuplicado);
            rejected.push_back(i);
            continue;
        }
        Q_ValidaEtiqueta->close();
        Q_ValidaEtiqueta->setParam(numeroCaixa(), caixa);
        Q_ValidaEtiqueta->open();
        if (Q_ValidaEtiqueta->isEmpty()) {
            cxMemoCodigoBarras->replaceLine(i, linha + kNaoDisponivel);
            rejected.push_back(i);
            continue;
        }
        const int empresaCaixa = Q_ValidaEtiqueta->fieldByName(QStringLiteral("codigo_empresa")).asInteger();
        if (empresaCaixa != empresaPedido) {
            cxMemoCodigoBarras->replaceLine(i, linha + kPertenceEmpresa + QString::number(empresaCaixa));
            rejected.push_back(i);
            continue;
        }
        Q_InsereCodigoBarra->appendRecord({{numeroCaixa(), caixa}});
        accepted << caixa;
        seen.insert(caixa);
    }
    lock.end();
}

void TF_ImportaExpedicaoPedido::showCheckResult(qsizetype accepted, const std::vector<int>& rejected)
{
    cxMemoCodigoBarras->setFlaggedLines(rejected);
    lblResultadoEtiquetas->setText(
        QStringLiteral("Linhas aceitas: %1    Linhas recusadas: %2").arg(accepted).arg(rejected.size()));
}

void TF_ImportaExpedicaoPedido::requireBoxesCheckedFor(double pedido) const
{
    if (!checkedBoxes_)
        throw Exception(QStringLiteral("Valide as etiquetas antes de expedir."));
    if (checkedBoxes_->pedido != pedido)
        throw Exception(QStringLiteral("As etiquetas foram validadas para o pedido %1. Valide as etiquetas para o pedido %2 "
                                       "antes de expedir.")
                            .arg(orderText(checkedBoxes_->pedido), orderText(pedido)));
}

void TF_ImportaExpedicaoPedido::writeSelection(const QStringList& caixas)
{
    db::LockGroup lock(dataBase());
    clearSelection();
    for (const QString& caixa : caixas)
        Q_InsereCodigoBarra->appendRecord({{numeroCaixa(), caixa}});
    lock.end();
}

void TF_ImportaExpedicaoPedido::bExpedirClick()
{
    const ActionScope action(actionRunning_);
    if (!action.entered())
        return;
    setProcessing(true);
    withFinally(
        [this] {
            bValidaPedidoClick();
            const double pedido = *validatedOrder_;
            requireBoxesCheckedFor(pedido);
            // Nothing processes events from here to the block, so no other screen of the module
            // can write into the selection table in between.
            writeSelection(checkedBoxes_->caixas);
            Q_expedir->close();
            Q_expedir->setParam(sequencialPedido(), pedido);
            Q_expedir->execSQL();
            checkedBoxes_.reset();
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
    const ActionScope action(actionRunning_);
    if (!action.entered())
        return;
    withFinally(
        [this] {
            bValidaPedidoClick();
            setProcessing(true);
            Q_Estornar->close();
            Q_Estornar->setParam(sequencialPedido(), *validatedOrder_);
            Q_Estornar->execSQL();
            openExpedicao();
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
