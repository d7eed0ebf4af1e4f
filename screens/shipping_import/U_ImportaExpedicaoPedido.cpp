#include "U_ImportaExpedicaoPedido.h"

#include "ClockCheck.h"
#include "ShippingStatements.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"
#include "platform/ui/FlatToolButton.h"
#include "session/SessionQueries.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace kavro::shipping {

QPointer<TF_ImportaExpedicaoPedido> F_ImportaExpedicaoPedido;

namespace {
// Reports when the focus leaves a control for another control of its window; the window itself
// losing the focus (another window, a message box, a popup) is no exit.
class ExitWatcher : public QObject {
public:
    ExitWatcher(QWidget* control, std::function<void()> onExit) : QObject(control), onExit_(std::move(onExit))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                onExit_();
        }
        return false;
    }

private:
    std::function<void()> onExit_;
};
} // namespace

TF_ImportaExpedicaoPedido::TF_ImportaExpedicaoPedido(QWidget* parent)
    : TF_Single_Form5(QStringLiteral("F_ImportaExpedicaoPedido"), parent)
{
    setWindowTitle(QStringLiteral("Importar Expedição "));
    buildQueries();
    buildToolBar();
    buildOrderGroup();
    buildBoxesGroup();
    connectHandlers();
    setClientSize(825, 526);
}

void TF_ImportaExpedicaoPedido::buildToolBar()
{
    bValidaPedido = addToolButton(QStringLiteral("bValidaPedido"), QStringLiteral("&Validar Pedido"),
                                  QStringLiteral("Validar pedido informado"), 104, ui::standardGlyph(*this, QStyle::SP_FileDialogDetailedView));
    bValidaCodigoBarras = addToolButton(QStringLiteral("bValidaCodigoBarras"), QStringLiteral("Validar &Código de Barras"),
                                        QStringLiteral("Validar Códigos de Barra"), 168, ui::standardGlyph(*this, QStyle::SP_FileDialogContentsView));
    bExpedir = addToolButton(QStringLiteral("bExpedir"), QStringLiteral("&Expedir"), QStringLiteral("Executar Expedição"), 65,
                             ui::standardGlyph(*this, QStyle::SP_DialogApplyButton));
    bEstornar = addToolButton(QStringLiteral("bEstornar"), QStringLiteral("E&stornar"), QStringLiteral("Executar Estorno"), 65,
                              ui::standardGlyph(*this, QStyle::SP_BrowserReload));
    bValidaCodigoBarras->setEnabled(false);
    bExpedir->setEnabled(false);
    bEstornar->setEnabled(false);
}

void TF_ImportaExpedicaoPedido::buildOrderGroup()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Pedido"), this);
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
    Label1 = new QLabel(QStringLiteral("Pedido"), Panel1);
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
    const auto column = [](const char* field, const char* caption, int width = -1) {
        ui::GridColumn c;
        c.fieldName = QLatin1StringView(field);
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        return c;
    };
    DBGrid1->setQuery(Q_Pedido, {
                                    column("SEQUENCIAL_ROMANEIO", "Romaneio"),
                                    column("CODIGO_CLIENTE", "Cliente"),
                                    column("RAZAO_SOCIAL", "Razão Social", 244),
                                    column("CIDADE", "Cidade", 131),
                                    column("UF", "UF", 32),
                                    column("DESCRICAO_SITUACAO", "Situação Pedido", 112),
                                });
    group->addWidget(DBGrid1, 1);
    bodyLayout()->addWidget(GroupBox1);
}

void TF_ImportaExpedicaoPedido::buildBoxesGroup()
{
    GroupBox2 = new QGroupBox(QStringLiteral("Itens Expedidos"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* group = new QVBoxLayout(GroupBox2);
    group->setContentsMargins(2, 2, 2, 2);

    PageControl1 = new QTabWidget(GroupBox2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* memoPage = new QVBoxLayout(TabSheet1);
    memoPage->setContentsMargins(0, 0, 0, 0);
    cxMemoCodigoBarras = new ui::CxMemo(TabSheet1);
    cxMemoCodigoBarras->setObjectName(QStringLiteral("cxMemoCodigoBarras"));
    memoPage->addWidget(cxMemoCodigoBarras, 1);
    lblResultadoEtiquetas = new QLabel(TabSheet1);
    lblResultadoEtiquetas->setObjectName(QStringLiteral("lblResultadoEtiquetas"));
    lblResultadoEtiquetas->setContentsMargins(4, 2, 4, 2);
    memoPage->addWidget(lblResultadoEtiquetas);
    PageControl1->addTab(TabSheet1, QStringLiteral("Código de Barras"));

    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* gridPage = new QVBoxLayout(TabSheet3);
    gridPage->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new ui::CxGrid(TabSheet3);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->view()->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    const auto column = [](const char* field, const char* caption, int width, ui::Summary summary) {
        return ui::CxGridColumn{{QLatin1StringView(field), QString::fromUtf8(caption), width, {},
                                 QStringLiteral("cxGrid1DBTableView1") + QLatin1StringView(field)},
                                summary,
                                {}};
    };
    cxGrid1->setQuery(Q_Expedicao, {
                                       column("CODIGO_PRODUTO", "Produto", 116, ui::Summary::None),
                                       column("DESCRICAO", "Descrição", 279, ui::Summary::None),
                                       column("CAIXAS", "Caixas", -1, ui::Summary::Sum),
                                       column("PESO_LIQUIDO", "Peso Líquido", 96, ui::Summary::Sum),
                                       column("TARA", "Tara", 78, ui::Summary::Sum),
                                       column("PESO_BRUTO", "Peso Bruto", -1, ui::Summary::Sum),
                                   });
    cxGrid1->setFooterVisible(true);
    gridPage->addWidget(cxGrid1);
    PageControl1->addTab(TabSheet3, QStringLiteral("Expedição Realizada"));

    group->addWidget(PageControl1);
    bodyLayout()->addWidget(GroupBox2, 1);

    // the wait panel floats over the body, outside any layout
    pnlProcessamento = new QLabel(QStringLiteral("Aguarde em processamento..."), this);
    pnlProcessamento->setObjectName(QStringLiteral("pnlProcessamento"));
    pnlProcessamento->setAlignment(Qt::AlignCenter);
    pnlProcessamento->setAutoFillBackground(true);
    QFont big = pnlProcessamento->font();
    big.setPixelSize(19);
    pnlProcessamento->setFont(big);
    QPalette grey = pnlProcessamento->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    pnlProcessamento->setPalette(grey);
    pnlProcessamento->setGeometry(152, 160, 569, 145);
    pnlProcessamento->hide();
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
}

void TF_ImportaExpedicaoPedido::connectHandlers()
{
    connect(bValidaPedido, &QToolButton::clicked, this, ui::guard(this, [this] { bValidaPedidoClick(); }));
    connect(bValidaCodigoBarras, &QToolButton::clicked, this, ui::guard(this, [this] { bValidaCodigoBarrasClick(); }));
    connect(bExpedir, &QToolButton::clicked, this, ui::guard(this, [this] { bExpedirClick(); }));
    connect(bEstornar, &QToolButton::clicked, this, ui::guard(this, [this] { bEstornarClick(); }));
    connect(EdtPedido, &QLineEdit::textChanged, this, ui::guard(this, [this] { EdtPedidoChange(); }));
    new ExitWatcher(EdtPedido, [this] {
        if (isVisible())
            ui::runGuarded(this, [this] { EdtPedidoExit(); });
    });
}

void TF_ImportaExpedicaoPedido::FormShow()
{
    TF_Single_Form5::FormShow();
    PageControl1->setCurrentWidget(TabSheet1);
    // the operator's first read goes into the order field
    EdtPedido->setFocus();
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
        ui::showMessage(ui::MessageIcon::Warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."), this);
    else
        ui::execModal(*this);
    // a modal screen lives for this one display
    delete this;
}

} // namespace kavro::shipping
