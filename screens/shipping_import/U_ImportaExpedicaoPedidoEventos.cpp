// The screen's event handlers: validating the order, checking the box numbers (all of them on
// the button, each as it is read), shipping and reversing.

#include "U_ImportaExpedicaoPedido.h"

#include "BoxCheck.h"
#include "ShippingStatements.h"
#include "WaitPanel.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/db/LockGroup.h"
#include "platform/db/Query.h"
#include "platform/db/TextList.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"
#include "platform/ui/Sounds.h"
#include "platform/ui/UserError.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <numeric>

namespace kavro::shipping {

namespace {
QString sequencialPedido()
{
    return QStringLiteral("sequencial_pedido");
}

const QLocale& brasil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QString number(qlonglong value)
{
    return brasil().toString(value);
}

QString weight(double kilos)
{
    return formatFloatPattern(QStringLiteral(",0.###"), kilos);
}

// Lines are checked in batches: a batch costs the same few statements (on a server, round trips)
// whatever its size, and between two batches the database's files are let go when a writer
// waits, and the screen shows how far the check has come.
constexpr qsizetype kBatchLines = 2000;

// The wait panel of a long box check: shown once the check has run for longer than the panel's
// moment,
// with how many lines are done and "Cancelar"; the window is painted again after every batch,
// and what the operator types meanwhile is held for when the check has ended.
class CheckProgress {
public:
    CheckProgress(WaitPanel& panel, qsizetype total, bool allowed) : panel_(panel), total_(total), allowed_(allowed)
    {
        clock_.start();
    }
    ~CheckProgress()
    {
        if (!shown_)
            return;
        panel_.hidePanel();
        hold_.reset();
    }
    CheckProgress(const CheckProgress&) = delete;
    CheckProgress& operator=(const CheckProgress&) = delete;

    void linesDone(qsizetype done)
    {
        if (!allowed_ || (!shown_ && (done >= total_ || clock_.elapsed() < panel_.showAfterMs())))
            return;
        if (!shown_) {
            hold_ = std::make_unique<HeldInput>(panel_);
            shown_ = true;
        }
        panel_.showProgress(done, total_);
        QCoreApplication::processEvents();
    }
    bool cancelled() const { return shown_ && panel_.cancelRequested(); }

private:
    WaitPanel& panel_;
    qsizetype total_;
    bool allowed_;
    QElapsedTimer clock_;
    bool shown_ = false;
    std::unique_ptr<HeldInput> hold_;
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
        throw ui::EUserError(TF_ImportaExpedicaoPedido::tr("Informe um número de pedido válido"), error.message());
    }
}

QString orderText(double pedido)
{
    return QString::number(pedido, 'f', 0);
}

// A count and what it counts, the singular or the plural as given (in the active language).
QString boxes(qlonglong count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(number(count), count == 1 ? one : many);
}
} // namespace

void TF_ImportaExpedicaoPedido::bValidaPedidoClick()
{
    try {
        if (EdtPedido->text().trimmed().isEmpty())
            throw Exception(tr("Atenção! Pedido não informado"));

        validatedOrder_.reset();
        Q_Pedido->close();
        const double pedido = orderNumber(EdtPedido->text());
        Q_Pedido->setParam(sequencialPedido(), pedido);
        Q_Pedido->open();

        if (Q_Pedido->fieldByName(QStringLiteral("situacao")).asString() != QLatin1String("A"))
            throw Exception(tr("Operação não permitida pedido na situação ")
                            + Q_Pedido->fieldByName(QStringLiteral("descricao_situacao")).asString());
        if (Q_Pedido->fieldByName(QStringLiteral("sequencial_romaneio")).asString().isEmpty())
            throw Exception(tr("Atenção Pedido não adicionado no Romaneio"));

        validatedOrder_ = pedido;
        orderFieldEdited_ = false;
        empresaPedido_ = Q_Pedido->fieldByName(QStringLiteral("codigo_empresa")).asInteger();
        // what the memo's lines were found to be holds for the order they were checked for only
        if (checkedOrder_ && *checkedOrder_ != pedido)
            forgetChecks();
        bValidaCodigoBarras->setEnabled(true);
        refreshExpedicao();
    } catch (...) {
        // the next read belongs to the order field: the number there is what is wrong
        returnToOrderField();
        throw;
    }
    // the boxes come next: the first sound is ready when the first box is read
    ui::prepareSounds();
}

void TF_ImportaExpedicaoPedido::openExpedicao()
{
    Q_Expedicao->close();
    Q_Expedicao->setParam(sequencialPedido(), *validatedOrder_);
    Q_Expedicao->open();
    items_.load(*Q_ItensPedido, *validatedOrder_);
    showMemoState();
}

void TF_ImportaExpedicaoPedido::refreshExpedicao()
{
    openExpedicao();
    bEstornar->setEnabled(Q_Expedicao->recordCount() > 0);
}

void TF_ImportaExpedicaoPedido::clearSelection()
{
    selectionClear_->execSQL();
}

void TF_ImportaExpedicaoPedido::forgetChecks()
{
    cxMemoCodigoBarras->clearLineStates();
    checkedBoxes_.clear();
    checkedOrder_.reset();
}

void TF_ImportaExpedicaoPedido::bValidaCodigoBarrasClick()
{
    const ActionScope action(actionRunning_);
    if (!action.entered())
        return;
    // the boxes are checked against the order the field names now: one typed there and never
    // left is validated first; the order validated before and not edited since is the one held
    if (!validatedOrder_ || orderFieldEdited_)
        bValidaPedidoClick();

    PageControl1->setCurrentWidget(TabSheet1);
    // every line is checked anew, as if none had been before
    forgetChecks();
    const QStringList lines = cxMemoCodigoBarras->lines();
    std::vector<int> all(std::size_t(lines.size()));
    std::iota(all.begin(), all.end(), 0);
    db::LockGroup lock(dataBase());
    clearSelection();
    checkLines(lines, all, {}, true);
    lock.end();
    focusForNextRead();
}

void TF_ImportaExpedicaoPedido::cxMemoCodigoBarrasLineEntered(int line)
{
    if (!checkOnRead_ || actionRunning_ || cxMemoCodigoBarras->lineState(line) != ui::LineState::Unchecked)
        return;
    checkNewLines({line}, summarize(true).acceptedBoxes);
}

void TF_ImportaExpedicaoPedido::cxMemoCodigoBarrasLinesPasted()
{
    if (!checkOnRead_ || actionRunning_)
        return;
    // one walk over the memo: the lines read and not yet checked, and the boxes accepted before
    std::vector<int> which;
    QStringList acceptedBefore;
    cxMemoCodigoBarras->forEachLine([&](int index, QStringView text, ui::LineState state, int) {
        if (state == ui::LineState::Accepted)
            acceptedBefore << text.trimmed().toString();
        else if (state == ui::LineState::Unchecked && !text.trimmed().isEmpty() && cxMemoCodigoBarras->lineEnded(index))
            which.push_back(index);
    });
    if (!which.empty())
        checkNewLines(which, acceptedBefore);
}

void TF_ImportaExpedicaoPedido::checkNewLines(const std::vector<int>& which, const QStringList& acceptedBefore)
{
    const ActionScope action(actionRunning_);
    if (!action.entered())
        return;
    // a read is checked against the order the field names: one typed there and never left is
    // validated first, and when it is another order, no box accepted before counts any more
    const bool sameOrder = validatedOrder_ && !orderFieldEdited_;
    if (!sameOrder)
        bValidaPedidoClick();
    db::LockGroup lock(dataBase());
    checkLines(cxMemoCodigoBarras->lines(), which, sameOrder || checkedOrder_ ? acceptedBefore : QStringList(),
               which.size() > 1);
    lock.end();
}

void TF_ImportaExpedicaoPedido::checkLines(const QStringList& lines, const std::vector<int>& which,
                                           const QStringList& acceptedBefore, bool showProgress)
{
    checkedOrder_ = *validatedOrder_;
    lblResultadoEtiquetas->setText(tr("Verificando %1...").arg(boxes(qlonglong(which.size()), tr("linha"), tr("linhas"))));
    BoxCheck check(*Q_ValidaEtiquetas, *Q_InsereEtiquetas, *Q_CodigoProduto, items_, empresaPedido_, acceptedBefore);
    CheckProgress progress(*pnlProcessamento, qsizetype(which.size()), showProgress);
    int accepted = 0;
    int rejected = 0;
    bool ended = false;
    withFinally(
        [&] {
            for (std::size_t from = 0; from < which.size() && !progress.cancelled(); from += kBatchLines) {
                const std::size_t to = std::min(from + std::size_t(kBatchLines), which.size());
                std::vector<LineVerdict> verdicts;
                // what the check found stays found, also when an error stops it halfway
                withFinally([&] { check.check(lines, std::span(which).subspan(from, to - from), verdicts); },
                            [&] {
                                applyVerdicts(verdicts);
                                for (const LineVerdict& verdict : verdicts)
                                    ++(verdict.verdict == Verdict::Accepted ? accepted : rejected);
                            });
                progress.linesDone(qsizetype(to));
            }
            ended = true;
        },
        [&] {
            memoStateTimer_->stop();
            const MemoSummary memo = showMemoState();
            // a check that ended (or that the operator stopped) tells whether there is something
            // to ship; one an error stopped leaves "&Expedir" as it was
            if (ended)
                bExpedir->setEnabled(memo.accepted > 0);
            if (rejected > 0)
                ui::playSound(ui::Sound::Rejected);
            else if (accepted > 0)
                ui::playSound(ui::Sound::Accepted);
        });
}

void TF_ImportaExpedicaoPedido::applyVerdicts(const std::vector<LineVerdict>& verdicts)
{
    std::vector<ui::CxMemo::LineMark> marks;
    std::vector<ui::CxMemo::LineStateChange> accepted;
    marks.reserve(verdicts.size());
    for (const LineVerdict& verdict : verdicts) {
        if (verdict.verdict != Verdict::Accepted) {
            marks.push_back({verdict.line, verdict.mark});
            continue;
        }
        accepted.push_back({verdict.line, ui::LineState::Accepted, int(checkedBoxes_.size())});
        checkedBoxes_.push_back({items_.at(verdict.item).produto, verdict.peso, verdict.tara});
    }
    cxMemoCodigoBarras->markLines(marks);
    cxMemoCodigoBarras->setLineStates(accepted);
}

TF_ImportaExpedicaoPedido::MemoSummary TF_ImportaExpedicaoPedido::summarize(bool boxes) const
{
    MemoSummary memo;
    memo.acceptedByItem.assign(std::size_t(items_.size()), 0);
    cxMemoCodigoBarras->forEachLine([&](int, QStringView text, ui::LineState state, int tag) {
        switch (state) {
        case ui::LineState::Unchecked:
            if (!text.trimmed().isEmpty())
                ++memo.unchecked;
            return;
        case ui::LineState::Rejected:
            ++memo.rejected;
            return;
        case ui::LineState::Shipped:
            ++memo.shipped;
            return;
        case ui::LineState::Accepted:
            break;
        }
        ++memo.accepted;
        if (boxes)
            memo.acceptedBoxes << text.trimmed().toString();
        if (tag < 0 || tag >= int(checkedBoxes_.size()))
            return;
        const CheckedBox& box = checkedBoxes_[std::size_t(tag)];
        memo.peso += box.peso;
        memo.tara += box.tara;
        if (const int item = items_.indexOf(box.produto); item >= 0)
            ++memo.acceptedByItem[std::size_t(item)];
    });
    return memo;
}

TF_ImportaExpedicaoPedido::MemoSummary TF_ImportaExpedicaoPedido::showMemoState()
{
    MemoSummary memo = summarize();
    QString counts = tr("Linhas aceitas: %1    Linhas recusadas: %2").arg(number(memo.accepted), number(memo.rejected));
    if (memo.unchecked > 0)
        counts += tr("    Não verificadas: %1").arg(number(memo.unchecked));
    if (memo.shipped > 0)
        counts += tr("    Expedidas: %1").arg(number(memo.shipped));
    lblResultadoEtiquetas->setText(counts);
    showItemProgress(*lstItensPedido, items_, memo.acceptedByItem);
    return memo;
}

void TF_ImportaExpedicaoPedido::writeSelection(const QStringList& caixas)
{
    db::LockGroup lock(dataBase());
    clearSelection();
    for (qsizetype from = 0; from < caixas.size(); from += kBatchLines) {
        const QStringList batch = caixas.mid(from, kBatchLines);
        const std::vector<QStringView> views(batch.begin(), batch.end());
        Q_InsereEtiquetas->setParam(QStringLiteral("caixas"), db::jsonTextArray(views));
        Q_InsereEtiquetas->execSQL();
    }
    lock.end();
}

void TF_ImportaExpedicaoPedido::bExpedirClick()
{
    const ActionScope action(actionRunning_);
    if (!action.entered())
        return;
    setProcessing(true);
    bool shipped = false;
    withFinally(
        [&] {
            bValidaPedidoClick();
            const double pedido = *validatedOrder_;
            // What ships is what the memo holds accepted now: a line the operator corrected or
            // removed after its check is not shipped.
            const MemoSummary memo = summarize(true);
            if (memo.accepted == 0)
                throw Exception(tr("Valide as etiquetas antes de expedir."));
            // The module's other screens share the selection table: this screen's boxes are
            // written again right before the block, and nothing processes events in between.
            writeSelection(memo.acceptedBoxes);
            Q_expedir->close();
            Q_expedir->setParam(sequencialPedido(), pedido);
            Q_expedir->execSQL();
            shipped = true;

            std::vector<ui::CxMemo::LineStateChange> done;
            cxMemoCodigoBarras->forEachLine([&](int index, QStringView, ui::LineState state, int tag) {
                if (state == ui::LineState::Accepted)
                    done.push_back({index, ui::LineState::Shipped, tag});
            });
            cxMemoCodigoBarras->setLineStates(done);
            ui::showMessage(ui::MessageIcon::Information,
                            tr("Expedição Realizada com Sucesso!\n\n%1 do pedido %2: peso líquido %3 kg, "
                               "peso bruto %4 kg.")
                                .arg(boxes(memo.accepted, tr("caixa expedida"), tr("caixas expedidas")), orderText(pedido),
                                     weight(memo.peso), weight(memo.peso + memo.tara)),
                            this);
            PageControl1->setCurrentWidget(TabSheet3);
            refreshExpedicao();
        },
        [this] {
            bExpedir->setEnabled(false);
            setProcessing(false);
        });
    if (shipped) {
        // The summary stays in view; the next read still goes into the memo (redirectRead).
        const QScopedValueRollback moving(movingFocus_, true);
        cxGrid1->view()->setFocus();
    }
}

void TF_ImportaExpedicaoPedido::bEstornarClick()
{
    const ActionScope action(actionRunning_);
    if (!action.entered())
        return;
    bool declined = false;
    withFinally(
        [&] {
            bValidaPedidoClick();
            const double pedido = *validatedOrder_;
            const int caixas = shippedBoxes();
            // A reversal takes a whole shipment back: asked first, No being the answer of a slip.
            const QString question = caixas == 1 ? tr("Estornar a %1 caixa expedida do pedido %2?")
                                                 : tr("Estornar as %1 caixas expedidas do pedido %2?");
            if (!ui::askQuestion(question.arg(number(caixas), orderText(pedido)), this)) {
                declined = true;
                return;
            }
            setProcessing(true);
            Q_Estornar->close();
            Q_Estornar->setParam(sequencialPedido(), pedido);
            Q_Estornar->execSQL();
            // the boxes the memo shows shipped are in stock again: they can be checked anew
            std::vector<ui::CxMemo::LineStateChange> back;
            cxMemoCodigoBarras->forEachLine([&](int index, QStringView, ui::LineState state, int) {
                if (state == ui::LineState::Shipped)
                    back.push_back({index, ui::LineState::Unchecked, 0});
            });
            cxMemoCodigoBarras->setLineStates(back);
            openExpedicao();
            ui::showMessage(ui::MessageIcon::Information,
                            (caixas == 1 ? tr("Estorno Realizado com Sucesso!\n\n%1 caixa do pedido %2 voltou ao estoque.")
                                         : tr("Estorno Realizado com Sucesso!\n\n%1 caixas do pedido %2 voltaram ao estoque."))
                                .arg(number(caixas), orderText(pedido)),
                            this);
        },
        [&] {
            if (!declined)
                bEstornar->setEnabled(false);
            setProcessing(false);
        });
    focusForNextRead();
}

void TF_ImportaExpedicaoPedido::EdtPedidoChange()
{
    orderFieldEdited_ = true;
    bExpedir->setEnabled(false);
    bEstornar->setEnabled(false);
}

void TF_ImportaExpedicaoPedido::EdtPedidoExit()
{
    bValidaPedidoClick();
}

int TF_ImportaExpedicaoPedido::shippedBoxes() const
{
    const int caixas = Q_Expedicao->fieldIndex(QStringLiteral("caixas"));
    int total = 0;
    for (int row = 0; row < Q_Expedicao->recordCount(); ++row)
        total += db::Field::toInteger(Q_Expedicao->value(row, caixas));
    return total;
}

bool TF_ImportaExpedicaoPedido::FormCloseQuery()
{
    if (actionRunning_)
        return false;
    const int accepted = summarize().accepted;
    if (accepted == 0)
        return true;
    // accepted boxes are a shipment half done: closing drops it, so it is asked, No the default
    const QString question = accepted == 1 ? tr("Há %1 caixa aceita e não expedida no pedido %2. Fechar a tela sem expedi-la?")
                                           : tr("Há %1 caixas aceitas e não expedidas no pedido %2. Fechar a tela sem expedi-las?");
    return ui::askQuestion(question.arg(number(accepted),
                                        checkedOrder_ ? orderText(*checkedOrder_) : EdtPedido->text().trimmed()),
                           this);
}

void TF_ImportaExpedicaoPedido::setProcessing(bool visible)
{
    if (visible)
        pnlProcessamento->showBusy();
    else
        pnlProcessamento->hidePanel();
    QCoreApplication::processEvents();
}

void TF_ImportaExpedicaoPedido::focusForNextRead()
{
    const QScopedValueRollback moving(movingFocus_, true);
    if (!validatedOrder_) {
        returnToOrderField();
        return;
    }
    PageControl1->setCurrentWidget(TabSheet1);
    ui::CxMemo* memo = cxMemoCodigoBarras;
    memo->moveCursorToEnd();
    // a read starts a line of its own
    if (const int last = memo->lineCount() - 1; last >= 0 && !memo->lineEnded(last))
        memo->insertText(QStringLiteral("\n"));
    memo->setFocus(Qt::OtherFocusReason);
}

void TF_ImportaExpedicaoPedido::returnToOrderField()
{
    const QScopedValueRollback moving(movingFocus_, true);
    EdtPedido->setFocus(Qt::OtherFocusReason);
    EdtPedido->selectAll();
}

bool TF_ImportaExpedicaoPedido::eventFilter(QObject* watched, QEvent* event)
{
    if (redirectRead(watched, event))
        return true;
    return TF_Single_Form5::eventFilter(watched, event);
}

bool TF_ImportaExpedicaoPedido::redirectRead(QObject* watched, QEvent* event)
{
    // the form sees every event of the application from its base's construction on: the screen's
    // own controls may not be made yet
    if (!cxGrid1)
        return false;
    QTabBar* tabs = PageControl1->tabBar();
    if (event->type() == QEvent::Shortcut && watched == tabs) {
        // a tab chosen by its Alt key: the focus goes into it, to the memo on its tab
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        for (int i = 0; i < tabs->count(); ++i) {
            if (QKeySequence::mnemonic(tabs->tabText(i)) != shortcut->key())
                continue;
            PageControl1->setCurrentIndex(i);
            if (PageControl1->widget(i) == TabSheet1)
                ui::runGuarded(this, [this] { focusForNextRead(); });
            else
                cxGrid1->view()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || watched != cxGrid1->view() || !isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || !text.front().isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    ui::runGuarded(this, [this] { focusForNextRead(); });
    QWidget* target = QApplication::focusWidget();
    if (!target || target == watched)
        return false;
    QCoreApplication::sendEvent(target, event);
    return true;
}

} // namespace kavro::shipping
