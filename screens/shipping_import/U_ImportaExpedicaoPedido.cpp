#include "U_ImportaExpedicaoPedido.h"

#include "ClockCheck.h"
#include "ShippingStatements.h"
#include "WaitPanel.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"
#include "platform/ui/FlatToolButton.h"
#include "session/SessionQueries.h"
#include "session/U_Datamodule_Library.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace kavro::shipping {

QPointer<TF_ImportaExpedicaoPedido> F_ImportaExpedicaoPedido;

namespace {
// Reports when the focus leaves a control for another control of its window; the window itself
// losing the focus (another window, a message box, a popup) is no exit. An exit that gives the
// focus back to the control (a refused value) is no exit for the control either: it keeps its
// cursor and its selection.
class ExitWatcher : public QObject {
public:
    ExitWatcher(QWidget* control, std::function<void()> onExit)
        : QObject(control), control_(control), onExit_(std::move(onExit))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        onExit_();
        return control_->hasFocus();
    }

private:
    QWidget* control_;
    std::function<void()> onExit_;
};

// A tab widget lays itself out again, and paints the whole of itself, on every layout request
// that reaches it from its pages. A read changes the memo's scroll range, which sends one up:
// every read would paint the screen's lower half again. A request that changes nothing the tab
// widget's layout depends on (the size of its tabs, the sizes its pages ask for) stops here; a
// resize, or a page that asks for another size, still lays it out.
class SteadyTabs : public QObject {
public:
    explicit SteadyTabs(QTabWidget* tabs) : QObject(tabs), tabs_(tabs), pages_(tabs->findChild<QStackedWidget*>())
    {
        tabs->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::LayoutRequest || !pages_)
            return false;
        const Sizes now{tabs_->tabBar()->sizeHint(), pages_->sizeHint(), pages_->minimumSizeHint()};
        const bool same = now == laidOut_;
        laidOut_ = now;
        return same;
    }

private:
    struct Sizes {
        QSize tabs, pages, minimum;
        bool operator==(const Sizes&) const = default;
    };
    QTabWidget* tabs_;
    QStackedWidget* pages_;
    Sizes laidOut_;
};

// Whether each read is checked as it arrives: on unless the module's settings say otherwise.
bool checksEachRead()
{
    return !session::DataModule_Library
           || session::DataModule_Library->settings().flag(QStringLiteral("CHECK ON READ"), true);
}
} // namespace

TF_ImportaExpedicaoPedido::TF_ImportaExpedicaoPedido(QWidget* parent)
    : TF_Single_Form5(QStringLiteral("F_ImportaExpedicaoPedido"), parent), checkOnRead_(checksEachRead())
{
    setWindowTitle(tr("Importar Expedição "));
    buildQueries();
    buildToolBar();
    buildOrderGroup();
    buildBoxesGroup();
    connectHandlers();
    setClientSize(825, 526);
}

TF_ImportaExpedicaoPedido::~TF_ImportaExpedicaoPedido() = default;

void TF_ImportaExpedicaoPedido::buildToolBar()
{
    bValidaPedido = addToolButton(QStringLiteral("bValidaPedido"), tr("&Validar Pedido"),
                                  tr("Validar pedido informado"), 104,
                                  ui::standardGlyph(*this, QStyle::SP_FileDialogDetailedView), QKeySequence(Qt::Key_F2));
    bValidaCodigoBarras = addToolButton(QStringLiteral("bValidaCodigoBarras"), tr("Validar &Código de Barras"),
                                        tr("Validar Códigos de Barra"), 168,
                                        ui::standardGlyph(*this, QStyle::SP_FileDialogContentsView), QKeySequence(Qt::Key_F5));
    bExpedir = addToolButton(QStringLiteral("bExpedir"), tr("&Expedir"), tr("Executar Expedição"), 65,
                             ui::standardGlyph(*this, QStyle::SP_DialogApplyButton), QKeySequence(Qt::Key_F9));
    bEstornar = addToolButton(QStringLiteral("bEstornar"), tr("E&stornar"), tr("Executar Estorno"), 65,
                              ui::standardGlyph(*this, QStyle::SP_BrowserReload), QKeySequence(Qt::SHIFT | Qt::Key_F9));
    // Alt+S is "&Sair"'s: a reversal, which takes a whole shipment back, has Shift+F9 alone.
    bEstornar->setShortcut(QKeySequence());
    bValidaCodigoBarras->setEnabled(false);
    bExpedir->setEnabled(false);
    bEstornar->setEnabled(false);

    const std::pair<QKeySequence, QToolButton*> keys[] = {
        {QKeySequence(Qt::Key_F2), bValidaPedido},
        {QKeySequence(Qt::Key_F5), bValidaCodigoBarras},
        {QKeySequence(Qt::Key_F9), bExpedir},
        {QKeySequence(Qt::SHIFT | Qt::Key_F9), bEstornar},
    };
    for (const auto& [key, button] : keys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
}

void TF_ImportaExpedicaoPedido::buildOrderGroup()
{
    GroupBox1 = new QGroupBox(tr("Pedido"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFixedHeight(164);
    auto* group = new QVBoxLayout(GroupBox1);
    group->setContentsMargins(2, 2, 2, 2);
    group->setSpacing(0);

    Panel1 = new QWidget(GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto* strip = new QHBoxLayout(Panel1);
    strip->setContentsMargins(8, 0, 8, 0);
    // Alt+P brings the operator back to the order field
    Label1 = new QLabel(tr("&Pedido"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    EdtPedido = new QLineEdit(Panel1);
    EdtPedido->setObjectName(QStringLiteral("EdtPedido"));
    EdtPedido->setFixedWidth(89);
    Label1->setBuddy(EdtPedido);
    strip->addWidget(Label1);
    strip->addWidget(EdtPedido);
    strip->addStretch();
    group->addWidget(Panel1);

    DBGrid1 = new ui::DbGrid(GroupBox1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // It shows the one order: nothing in it to reach by keyboard, and a read must never land in it.
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    const auto column = [](const char* field, const QString& caption, int width = -1) {
        ui::GridColumn c;
        c.fieldName = QLatin1StringView(field);
        c.caption = caption;
        c.width = width;
        return c;
    };
    DBGrid1->setQuery(Q_Pedido, {
                                    column("SEQUENCIAL_ROMANEIO", tr("Romaneio")),
                                    column("CODIGO_CLIENTE", tr("Cliente")),
                                    column("RAZAO_SOCIAL", tr("Razão Social"), 244),
                                    column("CIDADE", tr("Cidade"), 131),
                                    column("UF", tr("UF"), 32),
                                    column("DESCRICAO_SITUACAO", tr("Situação Pedido"), 112),
                                });
    group->addWidget(DBGrid1, 1);
    bodyLayout()->addWidget(GroupBox1);
}

void TF_ImportaExpedicaoPedido::buildBoxesGroup()
{
    GroupBox2 = new QGroupBox(tr("Itens Expedidos"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* group = new QVBoxLayout(GroupBox2);
    group->setContentsMargins(2, 2, 2, 2);

    PageControl1 = new QTabWidget(GroupBox2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* memoPage = new QVBoxLayout(TabSheet1);
    memoPage->setContentsMargins(0, 0, 0, 0);
    memoPage->setSpacing(2);
    auto* reading = new QHBoxLayout;
    reading->setSpacing(4);
    cxMemoCodigoBarras = new ui::CxMemo(TabSheet1);
    cxMemoCodigoBarras->setObjectName(QStringLiteral("cxMemoCodigoBarras"));
    reading->addWidget(cxMemoCodigoBarras, 1);
    auto* itemsColumn = new QVBoxLayout;
    itemsColumn->setSpacing(2);
    lblItensPedido = new QLabel(tr("Itens do pedido"), TabSheet1);
    lblItensPedido->setObjectName(QStringLiteral("lblItensPedido"));
    itemsColumn->addWidget(lblItensPedido);
    lstItensPedido = new QListWidget(TabSheet1);
    lstItensPedido->setObjectName(QStringLiteral("lstItensPedido"));
    // information only: it never takes the focus, so a read never lands in it
    lstItensPedido->setFocusPolicy(Qt::NoFocus);
    lstItensPedido->setSelectionMode(QAbstractItemView::NoSelection);
    lstItensPedido->setWordWrap(true);
    lstItensPedido->setFixedWidth(300);
    itemsColumn->addWidget(lstItensPedido, 1);
    reading->addLayout(itemsColumn);
    memoPage->addLayout(reading, 1);
    lblResultadoEtiquetas = new QLabel(TabSheet1);
    lblResultadoEtiquetas->setObjectName(QStringLiteral("lblResultadoEtiquetas"));
    lblResultadoEtiquetas->setContentsMargins(4, 2, 4, 2);
    lblResultadoEtiquetas->setAutoFillBackground(true);
    memoPage->addWidget(lblResultadoEtiquetas);
    // Alt+B and Alt+R choose the tabs (and Alt+B brings the focus to the memo)
    PageControl1->addTab(TabSheet1, tr("Código de &Barras"));

    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* gridPage = new QVBoxLayout(TabSheet3);
    gridPage->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new ui::CxGrid(TabSheet3);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->view()->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // Tab leaves the grid instead of walking its cells
    cxGrid1->view()->setTabKeyNavigation(false);
    const auto column = [](const char* field, const QString& caption, int width, ui::Summary summary) {
        return ui::CxGridColumn{{QLatin1StringView(field), caption, width, {},
                                 QStringLiteral("cxGrid1DBTableView1") + QLatin1StringView(field)},
                                summary,
                                {}};
    };
    cxGrid1->setQuery(Q_Expedicao, {
                                       column("CODIGO_PRODUTO", tr("Produto"), 116, ui::Summary::None),
                                       column("DESCRICAO", tr("Descrição"), 279, ui::Summary::None),
                                       column("CAIXAS", tr("Caixas"), -1, ui::Summary::Sum),
                                       column("PESO_LIQUIDO", tr("Peso Líquido"), 96, ui::Summary::Sum),
                                       column("TARA", tr("Tara"), 78, ui::Summary::Sum),
                                       column("PESO_BRUTO", tr("Peso Bruto"), -1, ui::Summary::Sum),
                                   });
    cxGrid1->setFooterVisible(true);
    gridPage->addWidget(cxGrid1);
    PageControl1->addTab(TabSheet3, tr("Expedição &Realizada"));

    group->addWidget(PageControl1);
    new SteadyTabs(PageControl1);
    bodyLayout()->addWidget(GroupBox2, 1);

    // Tab goes the way a read travels: the order field, the memo, the summary when it is in
    // view. The tabs are no stop: Alt+B, Alt+R and Ctrl+Tab choose them, and a read typed while
    // the focus sat on a tab would be lost.
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    setTabOrder(EdtPedido, cxMemoCodigoBarras);
    setTabOrder(cxMemoCodigoBarras, cxGrid1->view());

    // the wait panel floats over the body, outside any layout
    pnlProcessamento = new WaitPanel(this);
}

void TF_ImportaExpedicaoPedido::buildQueries()
{
    const auto query = [this](const char* name) {
        auto* q = new db::Query(dataBase(), this);
        q->setObjectName(QLatin1StringView(name));
        q->setStatement(shippingStatement(name));
        return q;
    };
    Q_Pedido = query("Q_Pedido");
    Q_ValidaEtiquetas = query("Q_ValidaEtiquetas");
    Q_InsereEtiquetas = query("Q_InsereEtiquetas");
    Q_InsereCodigoBarra = query("Q_InsereCodigoBarra");
    Q_InsereCodigoBarra->setInsertStatement(shippingStatement("Q_InsereCodigoBarra_Insert"));
    Q_Expedicao = query("Q_Expedicao");
    Q_expedir = query("Q_expedir");
    Q_Estornar = query("Q_Estornar");
    Q_ItensPedido = query("Q_ItensPedido");
    Q_CodigoProduto = query("Q_CodigoProduto");
    selectionClear_ = query("LimpaClausulaIn");
}

void TF_ImportaExpedicaoPedido::connectHandlers()
{
    connect(bValidaPedido, &QToolButton::clicked, this, ui::guard(this, [this] {
                bValidaPedidoClick();
                focusForNextRead();
            }));
    connect(bValidaCodigoBarras, &QToolButton::clicked, this, ui::guard(this, [this] { bValidaCodigoBarrasClick(); }));
    connect(bExpedir, &QToolButton::clicked, this, ui::guard(this, [this] { bExpedirClick(); }));
    connect(bEstornar, &QToolButton::clicked, this, ui::guard(this, [this] { bEstornarClick(); }));
    connect(EdtPedido, &QLineEdit::textChanged, this, ui::guard(this, [this] { EdtPedidoChange(); }));
    new ExitWatcher(EdtPedido, [this] {
        if (isVisible() && !movingFocus_)
            ui::runGuarded(this, [this] { EdtPedidoExit(); });
    });

    connect(cxMemoCodigoBarras, &ui::CxMemo::lineEntered, this,
            [this](int line) { ui::runGuarded(this, [&] { cxMemoCodigoBarrasLineEntered(line); }); });
    connect(cxMemoCodigoBarras, &ui::CxMemo::linesPasted, this, ui::guard(this, [this] { cxMemoCodigoBarrasLinesPasted(); }));
    memoStateTimer_ = new QTimer(this);
    memoStateTimer_->setSingleShot(true);
    memoStateTimer_->setInterval(60);
    connect(memoStateTimer_, &QTimer::timeout, this, ui::guard(this, [this] {
                // a check, shipment or reversal under way shows what it found when it ends
                if (!actionRunning_)
                    showMemoState();
            }));
    connect(cxMemoCodigoBarras, &ui::CxMemo::textChanged, memoStateTimer_, qOverload<>(&QTimer::start));
    cxMemoCodigoBarras->setAnnotation([this](ui::LineState state, int tag) {
        if (tag < 0 || tag >= int(checkedBoxes_.size()))
            return QString();
        const int item = items_.indexOf(checkedBoxes_[std::size_t(tag)].produto);
        if (item < 0)
            return QString();
        return state == ui::LineState::Shipped ? items_.label(item) + tr(" — expedida") : items_.label(item);
    });
    showMemoState();
}

void TF_ImportaExpedicaoPedido::FormShow()
{
    TF_Single_Form5::FormShow();
    PageControl1->setCurrentWidget(TabSheet1);
    // the operator's first read goes into the order field
    returnToOrderField();
}

void TF_ImportaExpedicaoPedido::ExibirTela(bool modal)
{
    const QDateTime server = session::ObterDataHoraServidor();
    const QDateTime local = localNow();
    if (!modal) {
        show();
        return;
    }
    if (clocksTooFarApart(server, local))
        ui::showMessage(ui::MessageIcon::Warning, tr("Data/hora do servidor é muito diferente do computador local."), this);
    else
        ui::execModal(*this);
}

} // namespace kavro::shipping
