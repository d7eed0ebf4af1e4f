// The screen's event handlers: validating the order, checking the box numbers, shipping and
// reversing.

#include "U_ImportaExpedicaoPedido.h"

#include "ShippingStatements.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/db/LockGroup.h"
#include "platform/db/Query.h"
#include "platform/db/TextList.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UserError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace kavro::shipping {

namespace {
const QString kNaoDisponivel = QStringLiteral(" Não Disponível");
const QString kPertenceEmpresa = QStringLiteral(" Pertence a Empresa ");
const QString kDuplicado = QStringLiteral(" Duplicado");

QString sequencialPedido()
{
    return QStringLiteral("sequencial_pedido");
}

QString caixasParam()
{
    return QStringLiteral("caixas");
}

// Lines are checked in batches: a batch costs the same few statements (on a server, round trips)
// whatever its size, and between two batches the database's files are let go when a writer
// waits, and the screen shows how far the check has come.
constexpr qsizetype kBatchLines = 2000;
// A check still running after this long shows the wait panel with its progress.
constexpr qint64 kMomentMs = 300;

// The wait panel of a long box check: shown once the check has run for longer than a moment,
// with how many lines are done of those read; the window is painted again after every batch
// (what the operator types meanwhile waits for the check to end).
class CheckProgress {
public:
    explicit CheckProgress(QLabel* panel) : panel_(panel), caption_(panel->text()) { clock_.start(); }
    ~CheckProgress()
    {
        if (!shown_)
            return;
        panel_->hide();
        panel_->setText(caption_);
    }
    CheckProgress(const CheckProgress&) = delete;
    CheckProgress& operator=(const CheckProgress&) = delete;

    void linesDone(qsizetype done, qsizetype total)
    {
        if (!shown_ && (done >= total || clock_.elapsed() < kMomentMs))
            return;
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        panel_->setText(QStringLiteral("%1\n%2 de %3 linhas verificadas")
                            .arg(caption_, brasil.toString(qlonglong(done)), brasil.toString(qlonglong(total))));
        if (!shown_) {
            panel_->show();
            panel_->raise();
            shown_ = true;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel* panel_;
    QString caption_;
    QElapsedTimer clock_;
    bool shown_ = false;
};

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
    // One lock for the whole check, not one per statement (let go now and then for other writers).
    db::LockGroup lock(dataBase());
    clearSelection();

    const int empresaPedido = Q_Pedido->fieldByName(QStringLiteral("codigo_empresa")).asInteger();
    // what an earlier check made of the lines no longer holds
    cxMemoCodigoBarras->clearLineStates();
    // the lines as they are now: what is typed from here on is not checked (the list owns the
    // texts the views point into)
    const QStringList texto = cxMemoCodigoBarras->lines();
    const QList<QStringView> linhas(texto.begin(), texto.end());
    // A box read twice would be recorded twice against the order: only its first line counts.
    QSet<QStringView> seen;
    CheckProgress progress(pnlProcessamento);
    for (qsizetype from = 0; from < linhas.size(); from += kBatchLines) {
        const qsizetype to = std::min(from + kBatchLines, linhas.size());
        checkBatch(linhas, from, to, empresaPedido, seen, accepted, rejected);
        progress.linesDone(to, linhas.size());
    }
    lock.end();
}

void TF_ImportaExpedicaoPedido::checkBatch(const QList<QStringView>& linhas, qsizetype from, qsizetype to, int empresaPedido,
                                           QSet<QStringView>& seen, QStringList& accepted, std::vector<int>& rejected)
{
    // The box number as looked up is what the selection row holds, so the shipment block matches
    // exactly the box the check found, whatever blanks surrounded it. A box accepted by an
    // earlier batch is not looked up again: its line is a duplicate whatever the database says.
    struct Linha {
        QStringView caixa;
        bool found = false;
        QVariant empresa;
    };
    std::vector<Linha> batch;
    batch.reserve(to - from);
    std::vector<QStringView> lookup;
    std::vector<std::size_t> lookedUp; // the batch's line of each number looked up
    for (qsizetype i = from; i < to; ++i) {
        const QStringView caixa = linhas[i].trimmed();
        batch.push_back({caixa, false, {}});
        // a text holding a NUL character names no box, and no server takes it as text
        if (!seen.contains(caixa) && !caixa.contains(QChar::Null)) {
            lookup.push_back(caixa);
            lookedUp.push_back(batch.size() - 1);
        }
    }
    if (!lookup.empty()) {
        Q_ValidaEtiquetas->close();
        Q_ValidaEtiquetas->setParam(caixasParam(), db::jsonTextArray(lookup));
        Q_ValidaEtiquetas->open();
        const int ordemColumn = Q_ValidaEtiquetas->fieldIndex(QStringLiteral("ordem"));
        const int empresaColumn = Q_ValidaEtiquetas->fieldIndex(QStringLiteral("codigo_empresa"));
        for (int row = 0; row < Q_ValidaEtiquetas->recordCount(); ++row) {
            const int ordem = db::Field::toInteger(Q_ValidaEtiquetas->value(row, ordemColumn));
            if (ordem < 1 || ordem > int(lookup.size()))
                throw Exception(QStringLiteral("Q_ValidaEtiquetas: resposta para a etiqueta %1 de %2").arg(ordem).arg(lookup.size()));
            Linha& linha = batch[lookedUp[ordem - 1]];
            if (linha.found)
                continue; // only the first box of a number counts
            linha.found = true;
            linha.empresa = Q_ValidaEtiquetas->value(row, empresaColumn);
        }
    }

    // Each line in turn: an error on one (a company that is no number) leaves the lines before it
    // marked and their boxes written, as when the lines were looked up one at a time.
    std::vector<QStringView> aceitas;
    std::vector<ui::CxMemo::LineMark> marks;
    std::vector<ui::CxMemo::LineStateChange> acceptedLines;
    withFinally(
        [&] {
            for (std::size_t b = 0; b < batch.size(); ++b) {
                const int index = int(from + qsizetype(b));
                const Linha& linha = batch[b];
                if (seen.contains(linha.caixa)) {
                    marks.push_back({index, kDuplicado});
                    continue;
                }
                if (!linha.found) {
                    marks.push_back({index, kNaoDisponivel});
                    continue;
                }
                const int empresaCaixa = db::Field::toInteger(linha.empresa);
                if (empresaCaixa != empresaPedido) {
                    marks.push_back({index, kPertenceEmpresa + QString::number(empresaCaixa)});
                    continue;
                }
                aceitas.push_back(linha.caixa);
                acceptedLines.push_back({index, ui::LineState::Accepted, 0});
                seen.insert(linha.caixa);
                accepted << linha.caixa.toString();
            }
        },
        [&] {
            cxMemoCodigoBarras->markLines(marks);
            cxMemoCodigoBarras->setLineStates(acceptedLines);
            for (const auto& mark : marks)
                rejected.push_back(mark.line);
            insertSelection(aceitas);
        });
}

void TF_ImportaExpedicaoPedido::showCheckResult(qsizetype accepted, const std::vector<int>& rejected)
{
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

void TF_ImportaExpedicaoPedido::insertSelection(std::span<const QStringView> caixas)
{
    if (caixas.empty())
        return;
    Q_InsereEtiquetas->setParam(caixasParam(), db::jsonTextArray(caixas));
    Q_InsereEtiquetas->execSQL();
}

void TF_ImportaExpedicaoPedido::writeSelection(const QStringList& caixas)
{
    db::LockGroup lock(dataBase());
    clearSelection();
    const std::vector<QStringView> views(caixas.begin(), caixas.end());
    for (std::size_t from = 0; from < views.size(); from += kBatchLines)
        insertSelection(std::span(views).subspan(from, std::min<std::size_t>(kBatchLines, views.size() - from)));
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
