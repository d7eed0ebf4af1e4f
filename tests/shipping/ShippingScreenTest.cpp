#include "ShippingFixture.h"

#include "platform/db/Query.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ExceptionDispatch.h"
#include "screens/shipping_import/U_ImportaExpedicaoPedido.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kavro;
using shipping::TF_ImportaExpedicaoPedido;

namespace {

const QString kSucesso = QStringLiteral("Expedição Realizada com Sucesso!");

// Also notes whether the wait panel was up when a message box came.
class PanelAwareResponder : public test::RecordingResponder {
public:
    void message(ui::MessageIcon icon, const QString& text) override
    {
        RecordingResponder::message(icon, text);
        panelShown.push_back(panel && panel->isVisible());
    }
    QLabel* panel = nullptr;
    std::vector<bool> panelShown;
};

class ShippingScreen : public test::ShippingFixture {
protected:
    void SetUp() override
    {
        ShippingFixture::SetUp();
        ui::setExceptionHandler([this](QObject*, const Exception& e) { errors << e.message(); });
        form = std::make_unique<TF_ImportaExpedicaoPedido>();
        responder.panel = form->findChild<QLabel*>("pnlProcessamento");
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        ui::setExceptionHandler({});
    }

    template <typename T = QWidget>
    T* widget(const char* name) const
    {
        T* found = form->findChild<T*>(QLatin1StringView(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QToolButton* button(const char* name) const { return widget<QToolButton>(name); }
    void click(const char* name) const { button(name)->click(); }
    bool enabled(const char* name) const { return button(name)->isEnabled(); }
    ui::CxMemo* memo() const { return widget<ui::CxMemo>("cxMemoCodigoBarras"); }

    void validate(const QString& pedido)
    {
        widget<QLineEdit>("EdtPedido")->setText(pedido);
        click("bValidaPedido");
    }
    void check(const QStringList& lines)
    {
        memo()->setLines(lines);
        click("bValidaCodigoBarras");
    }
    QStringList selection() const { return column("select '[' || caracter || ']' from kavro.clausula_in order by rowid"); }

    PanelAwareResponder responder;
    QStringList errors;
    std::unique_ptr<TF_ImportaExpedicaoPedido> form;
};

} // namespace

TEST_F(ShippingScreen, ShowsItsControlsAsDesigned)
{
    EXPECT_EQ(form->windowTitle(), "Importar Expedição ");
    struct Button {
        const char* name;
        QString caption, hint;
        int width;
        bool enabled;
    };
    const std::vector<Button> buttons = {
        {"bValidaPedido", "&Validar Pedido", "Validar pedido informado", 104, true},
        {"bValidaCodigoBarras", "Validar &Código de Barras", "Validar Códigos de Barra", 168, false},
        {"bExpedir", "&Expedir", "Executar Expedição", 65, false},
        {"bEstornar", "E&stornar", "Executar Estorno", 65, false},
    };
    int left = button("B_Sair")->geometry().right() + 1;
    for (const Button& b : buttons) {
        QToolButton* tool = button(b.name);
        EXPECT_EQ(tool->text(), b.caption);
        EXPECT_EQ(tool->toolTip(), b.hint);
        EXPECT_EQ(tool->width(), b.width) << b.name;
        EXPECT_EQ(tool->x(), left) << b.name; // side by side, right of the exit button
        EXPECT_EQ(tool->isEnabled(), b.enabled) << b.name;
        left += b.width;
    }
    EXPECT_EQ(widget<QGroupBox>("GroupBox1")->title(), "Pedido");
    EXPECT_EQ(widget<QGroupBox>("GroupBox1")->height(), 164);
    EXPECT_EQ(widget<QGroupBox>("GroupBox2")->title(), "Itens Expedidos");
    EXPECT_EQ(widget<QLabel>("Label1")->text(), "Pedido");
    EXPECT_EQ(widget<QLineEdit>("EdtPedido")->width(), 89);

    auto* header = widget<ui::DbGrid>("DBGrid1")->model();
    QStringList titles;
    for (int c = 0; c < header->columnCount(); ++c)
        titles << header->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Romaneio", "Cliente", "Razão Social", "Cidade", "UF", "Situação Pedido"}));

    auto* tabs = widget<QTabWidget>("PageControl1");
    EXPECT_EQ(tabs->tabText(0), "Código de Barras");
    EXPECT_EQ(tabs->tabText(1), "Expedição Realizada");
    EXPECT_EQ(tabs->currentWidget(), widget("TabSheet1"));

    auto* view = widget<QTableView>("cxGrid1DBTableView1");
    titles.clear();
    for (int c = 0; c < view->model()->columnCount(); ++c)
        titles << view->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Produto", "Descrição", "Caixas", "Peso Líquido", "Tara", "Peso Bruto"}));
    EXPECT_EQ(view->columnWidth(0), 116);
    EXPECT_EQ(view->columnWidth(1), 279);
    EXPECT_EQ(view->columnWidth(3), 96);
    EXPECT_EQ(view->columnWidth(4), 78);
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(widget<ui::CxGrid>("cxGrid1")->footerVisible());

    auto* panel = widget<QLabel>("pnlProcessamento");
    EXPECT_EQ(panel->text(), "Aguarde em processamento...");
    EXPECT_EQ(panel->geometry(), QRect(152, 160, 569, 145));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ShippingScreen, OrderValidationRefusesWhatCannotBeShipped)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "Atenção! Pedido não informado"},
        {"   ", "Atenção! Pedido não informado"},
        {"1002", "Operação não permitida pedido na situação Pendente de Aprovação"},
        {"1005", "Operação não permitida pedido na situação "},
        {"9999", "Operação não permitida pedido na situação "},
        {"1001", "Atenção Pedido não adicionado no Romaneio"},
        {"12a", "'12a' não é um valor de ponto flutuante válido"},
    };
    for (const auto& [pedido, message] : cases) {
        errors.clear();
        validate(pedido);
        EXPECT_EQ(errors, QStringList{message}) << pedido.toStdString();
    }
    EXPECT_FALSE(form->Q_Pedido->active()); // the conversion failed before the order was read
    EXPECT_FALSE(enabled("bValidaCodigoBarras"));
    EXPECT_FALSE(enabled("bEstornar"));
}

TEST_F(ShippingScreen, LeavingTheOrderFieldValidatesIt)
{
    widget("EdtPedido")->setFocus();
    memo()->setFocus();
    EXPECT_EQ(errors, QStringList{"Atenção! Pedido não informado"});

    errors.clear();
    widget<QLineEdit>("EdtPedido")->setText("1004"); // invoiced, with shipped boxes
    widget("EdtPedido")->setFocus();
    QTest::keyClick(widget("EdtPedido"), Qt::Key_Return); // Enter moves on, and so leaves the field
    EXPECT_EQ(errors, QStringList{"Operação não permitida pedido na situação Faturado"});
    EXPECT_EQ(widget<ui::DbGrid>("DBGrid1")->model()->rowCount(), 1);

    // closing the screen is no exit of the field
    errors.clear();
    widget<QLineEdit>("EdtPedido")->clear();
    widget("EdtPedido")->setFocus();
    QTest::keyClick(widget("EdtPedido"), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ShippingScreen, BoxCheckMarksEveryLineItCannotAccept)
{
    validate("1000");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(enabled("bValidaCodigoBarras"));
    EXPECT_FALSE(enabled("bEstornar")); // nothing shipped yet

    check({"  000000100001 ", "", "000000100006", "123", " 000000100001", "000000200001"});
    EXPECT_EQ(memo()->lines(), (QStringList{"  000000100001 ", " Não Disponível", "000000100006 Pertence a Empresa 2",
                                            "123 Não Disponível", " 000000100001 Duplicado", "000000200001"}));
    EXPECT_EQ(selection(), (QStringList{"[  000000100001 ]", "[000000200001]"}));
    EXPECT_TRUE(enabled("bExpedir"));

    // a second check looks the marked lines up with their marks, and marks them again
    check(memo()->lines());
    EXPECT_EQ(memo()->line(1), " Não Disponível Não Disponível");
    EXPECT_EQ(memo()->line(3), "123 Não Disponível Não Disponível");
    EXPECT_EQ(selection(), (QStringList{"[  000000100001 ]", "[000000200001]"}));

    // nothing accepted: nothing to ship
    check({"000000100005"});
    EXPECT_EQ(selection(), QStringList{});
    EXPECT_FALSE(enabled("bExpedir"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ShippingScreen, TypingInTheOrderFieldDisablesShippingAndReversal)
{
    exec("update kavro_ven.pedido set situacao = 'A' where sequencial_pedido = 1004");
    validate("1004");
    check({"000000100001"});
    ASSERT_TRUE(enabled("bExpedir"));
    ASSERT_TRUE(enabled("bEstornar"));
    QTest::keyClick(widget("EdtPedido"), Qt::Key_5);
    EXPECT_FALSE(enabled("bExpedir"));
    EXPECT_FALSE(enabled("bEstornar"));
    EXPECT_TRUE(enabled("bValidaCodigoBarras"));
}

TEST_F(ShippingScreen, ShipmentThenReversal)
{
    validate("1000");
    check({"000000100001", "000000100002", "000000200001"});
    click("bExpedir");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(responder.messages, QStringList{kSucesso});
    EXPECT_EQ(responder.icons, std::vector{ui::MessageIcon::Information});
    EXPECT_EQ(responder.panelShown, std::vector{true});
    EXPECT_FALSE(widget("pnlProcessamento")->isVisible());
    EXPECT_EQ(widget<QTabWidget>("PageControl1")->currentWidget(), widget("TabSheet3"));
    EXPECT_FALSE(enabled("bExpedir"));
    EXPECT_TRUE(enabled("bEstornar"));

    EXPECT_EQ(column("select numero_caixa from kavro_ven.item_pedido_lote where nome_terminal = 'Importacao Expedicao' "
                     "and sequencial_item_pedido in (1, 2) order by 1"),
              (QStringList{"000000100001", "000000100002", "000000200001"}));
    EXPECT_EQ(one("select group_concat(expedido) from kavro_pcp.lote_entrada where numero_caixa in "
                  "('000000100001', '000000100002', '000000200001')"),
              "1,1,1");
    auto* grid = widget<ui::CxGrid>("cxGrid1");
    EXPECT_EQ(grid->view()->model()->rowCount(), 2);
    EXPECT_EQ(grid->footerText(2), "3"); // boxes
    EXPECT_EQ(grid->footerText(3), "32,85"); // 12.5 + 12.35 + 8 net

    click("bEstornar");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(responder.messages, QStringList{kSucesso}); // no message after a reversal
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2)"), "0");
    EXPECT_EQ(one("select group_concat(expedido) from kavro_pcp.lote_entrada where numero_caixa in "
                  "('000000100001', '000000100002', '000000200001')"),
              "0,0,0");
    EXPECT_EQ(grid->view()->model()->rowCount(), 0);
    EXPECT_FALSE(enabled("bEstornar"));
    EXPECT_FALSE(widget("pnlProcessamento")->isVisible());
}

TEST_F(ShippingScreen, AFailedShipmentRecordsNothingAndSaysNoSuccess)
{
    struct Case {
        const char* what;
        std::string change; // made in the database between the box check and the shipment
        QString error;
    };
    const std::vector<Case> cases = {
        {"the order was cancelled meanwhile", "update kavro_ven.pedido set situacao = 'C' where sequencial_pedido = 1000",
         "Operação não permitida pedido na situação Cancelado"},
        {"the boxes were shipped by someone else meanwhile",
         "update kavro_pcp.lote_entrada set expedido = 1 where numero_caixa in ('000000100001', '000000300001')",
         "ORA-20001: ATENÇÃO NENHUMA ETIQUETA INFORMADA ESTÁ DISPONÍVEL NO SISTEMA!"},
        {"a box of a product the order does not have", "",
         "ORA-20001: ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO 1003 - Iogurte natural 170 g!"},
    };
    for (const Case& c : cases) {
        exec("update kavro_ven.pedido set situacao = 'A' where sequencial_pedido = 1000");
        exec("update kavro_pcp.lote_entrada set expedido = 0 where numero_caixa in ('000000100001', '000000300001')");
        errors.clear();
        validate("1000");
        check({"000000100001", "000000300001"});
        ASSERT_TRUE(enabled("bExpedir")) << c.what;
        if (!c.change.empty())
            exec(c.change);
        click("bExpedir");
        EXPECT_EQ(errors, QStringList{c.error}) << c.what;
        EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote"), "3") << c.what;
        EXPECT_FALSE(enabled("bExpedir")) << c.what;
        EXPECT_FALSE(widget("pnlProcessamento")->isVisible()) << c.what;
    }
    EXPECT_TRUE(responder.messages.isEmpty());
}

TEST_F(ShippingScreen, AnErrorHalfwayThroughTheBoxCheckKeepsWhatWasDoneSoFar)
{
    // a warehouse whose company is not a number makes the check fail on that box
    exec("insert into kavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) values (99, 'x', 'Avariado')");
    exec("insert into kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, codigo_almoxarifado, expedido, cancelado, "
         "peso, sequencial_produto, data_impressa, tara_total) values (9999, '000000999999', 99, 0, 0, 1, 1, "
         "'2025-03-10 00:00:00', 0)");
    validate("1000");
    check({"000000100001", "123", "000000999999", "000000200001"});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(memo()->lines(), (QStringList{"000000100001", "123 Não Disponível", "000000999999", "000000200001"}));
    EXPECT_EQ(selection(), QStringList{"[000000100001]"});
    EXPECT_FALSE(enabled("bExpedir"));

    // the connection is not left inside the check's unit of work: the next check works as ever
    check({"000000200001"});
    EXPECT_EQ(selection(), QStringList{"[000000200001]"});
    EXPECT_TRUE(enabled("bExpedir"));
}
