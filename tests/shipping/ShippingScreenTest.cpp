#include "ShippingScreenFixture.h"

#include "platform/db/Query.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FlatToolButton.h"
#include "support/FormParts.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTabWidget>

using namespace kavro;
using test::part;
using shipping::TF_ImportaExpedicaoPedido;
using test::ShippingScreenFixture;
using ui::LineState;

namespace {

const QString kSucesso = QStringLiteral("Expedição Realizada com Sucesso!");
const QString kEstorno = QStringLiteral("Estorno Realizado com Sucesso!");

// The first line of each message: what happened, before the details.
QStringList headlines(const QStringList& messages)
{
    QStringList first;
    for (const QString& message : messages)
        first << message.section(QLatin1Char('\n'), 0, 0);
    return first;
}

// What the screen does with the database, on each backend.
class ShippingScreen : public test::OnEachBackend<ShippingScreenFixture> {};
// What it shows and where the focus goes, whatever the database.
class ShippingScreenLayout : public ShippingScreenFixture {};

} // namespace

KAVRO_ON_EACH_BACKEND(ShippingScreen);

TEST_F(ShippingScreenLayout, ShowsItsControlsAsDesigned)
{
    EXPECT_EQ(form->windowTitle(), "Importar Expedição ");
    struct Button {
        const char* name;
        QString caption, hint;
        int width;
        bool enabled;
    };
    const std::vector<Button> buttons = {
        {"bValidaPedido", "&Validar Pedido", "Validar pedido informado (F2)", 104, true},
        {"bValidaCodigoBarras", "Validar &Código de Barras", "Validar Códigos de Barra (F5)", 168, false},
        {"bExpedir", "&Expedir", "Executar Expedição (F9)", 65, false},
        {"bEstornar", "E&stornar", "Executar Estorno (Shift+F9)", 65, false},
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
    // every caption whole inside its button, under a glyph that does not touch it
    for (const char* name : {"B_Sair", "bValidaPedido", "bValidaCodigoBarras", "bExpedir", "bEstornar"}) {
        auto* flat = qobject_cast<ui::FlatToolButton*>(button(name));
        ASSERT_NE(flat, nullptr) << name;
        EXPECT_EQ(flat->shownCaption(), flat->text()) << name;
        EXPECT_LE(flat->fontMetrics().horizontalAdvance(QString(flat->text()).remove('&')), flat->captionRect().width()) << name;
        EXPECT_TRUE(flat->rect().contains(flat->captionRect())) << name;
        EXPECT_LT(flat->glyphRect().bottom(), flat->captionRect().top()) << name;
        EXPECT_GE(flat->glyphRect().height(), 8) << name;
    }
    EXPECT_EQ(widget<QGroupBox>("GroupBox1")->title(), "Pedido");
    EXPECT_EQ(widget<QGroupBox>("GroupBox1")->height(), 164);
    EXPECT_EQ(widget<QGroupBox>("GroupBox2")->title(), "Itens Expedidos");
    // captions read as designed; the underlined letter is their Alt key
    const auto shown = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    EXPECT_EQ(shown(widget<QLabel>("Label1")->text()), "Pedido");
    EXPECT_EQ(widget<QLineEdit>("EdtPedido")->width(), 89);

    auto* header = widget<ui::DbGrid>("DBGrid1")->model();
    QStringList titles;
    for (int c = 0; c < header->columnCount(); ++c)
        titles << header->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Romaneio", "Cliente", "Razão Social", "Cidade", "UF", "Situação Pedido"}));

    auto* tabs = widget<QTabWidget>("PageControl1");
    EXPECT_EQ(shown(tabs->tabText(0)), "Código de Barras");
    EXPECT_EQ(shown(tabs->tabText(1)), "Expedição Realizada");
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

    auto* panel = widget("pnlProcessamento");
    EXPECT_EQ(widget<QLabel>("lblProcessamento")->text(), "Aguarde em processamento...");
    EXPECT_EQ(panel->geometry(), QRect(152, 160, 569, 145));
    EXPECT_FALSE(panel->isVisible());
}

TEST_P(ShippingScreen, OrderValidationRefusesWhatCannotBeShipped)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "Atenção! Pedido não informado"},
        {"   ", "Atenção! Pedido não informado"},
        {"1002", "Operação não permitida pedido na situação Pendente de Aprovação"},
        {"1005", "Operação não permitida pedido na situação "},
        {"9999", "Operação não permitida pedido na situação "},
        {"1001", "Atenção Pedido não adicionado no Romaneio"},
        {"12a", "Informe um número de pedido válido"},
    };
    for (const auto& [pedido, message] : cases) {
        errors.clear();
        validate(pedido);
        EXPECT_EQ(errors, QStringList{message}) << pedido.toStdString();
    }
    EXPECT_FALSE(part<db::Query>(*form, "Q_Pedido")->active()); // the conversion failed before the order was read
    EXPECT_FALSE(enabled("bValidaCodigoBarras"));
    EXPECT_FALSE(enabled("bEstornar"));

    // a box check after a failed validation says what is wrong with the order, not which
    // column of which query it could not read
    validate("1000");
    errors.clear();
    widget<QLineEdit>("EdtPedido")->setText("12a");
    check({"000000100001"});
    EXPECT_EQ(errors, QStringList{"Informe um número de pedido válido"});
    EXPECT_EQ(memo()->lines(), QStringList{"000000100001"});
}

TEST_P(ShippingScreen, LeavingTheOrderFieldValidatesIt)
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

TEST_P(ShippingScreen, BoxCheckMarksEveryLineItCannotAccept)
{
    validate("1000");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(enabled("bValidaCodigoBarras"));
    EXPECT_FALSE(enabled("bEstornar")); // nothing shipped yet

    check({"  000000100001 ", "", "000000100006", "123", " 000000100001", "000000200001"});
    EXPECT_EQ(memo()->lines(), (QStringList{"  000000100001 ", " Não Disponível", "000000100006 Pertence a Empresa 2",
                                            "123 Não Disponível", " 000000100001 Duplicado", "000000200001"}));
    // the selection row holds the box number as looked up, so the shipment matches that box
    EXPECT_EQ(selection(), (QStringList{"[000000100001]", "[000000200001]"}));
    EXPECT_TRUE(enabled("bExpedir"));

    // a second check looks the marked lines up with their marks, and marks them again
    check(memo()->lines());
    EXPECT_EQ(memo()->line(1), " Não Disponível Não Disponível");
    EXPECT_EQ(memo()->line(3), "123 Não Disponível Não Disponível");
    EXPECT_EQ(selection(), (QStringList{"[000000100001]", "[000000200001]"}));

    // nothing accepted: nothing to ship
    check({"000000100005"});
    EXPECT_EQ(selection(), QStringList{});
    EXPECT_FALSE(enabled("bExpedir"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(ShippingScreen, TypingInTheOrderFieldDisablesShippingAndReversal)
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

TEST_P(ShippingScreen, ShipmentThenReversal)
{
    validate("1000");
    check({"000000100001", "000000100002", "000000200001"});
    click("bExpedir");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(headlines(responder.messages), QStringList{kSucesso});
    EXPECT_EQ(responder.icons, std::vector{ui::MessageIcon::Information});
    EXPECT_EQ(responder.panelShown, std::vector{true});
    EXPECT_FALSE(widget("pnlProcessamento")->isVisible());
    EXPECT_EQ(widget<QTabWidget>("PageControl1")->currentWidget(), widget("TabSheet3"));
    EXPECT_FALSE(enabled("bExpedir"));
    EXPECT_TRUE(enabled("bEstornar"));

    EXPECT_EQ(column("select numero_caixa from kavro_ven.item_pedido_lote where nome_terminal = 'Importacao Expedicao' "
                     "and sequencial_item_pedido in (1, 2) order by 1"),
              (QStringList{"000000100001", "000000100002", "000000200001"}));
    EXPECT_EQ(column("select expedido from kavro_pcp.lote_entrada where numero_caixa in "
                     "('000000100001', '000000100002', '000000200001')"),
              (QStringList{"1", "1", "1"}));
    auto* grid = widget<ui::CxGrid>("cxGrid1");
    EXPECT_EQ(grid->view()->model()->rowCount(), 2);
    EXPECT_EQ(grid->footerText(2), "3"); // boxes
    EXPECT_EQ(grid->footerText(3), "32,85"); // 12.5 + 12.35 + 8 net

    click("bEstornar");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(responder.questions, QStringList{"Estornar as 3 caixas expedidas do pedido 1000?"});
    EXPECT_EQ(headlines(responder.messages), (QStringList{kSucesso, kEstorno}));
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2)"), "0");
    EXPECT_EQ(column("select expedido from kavro_pcp.lote_entrada where numero_caixa in "
                     "('000000100001', '000000100002', '000000200001')"),
              (QStringList{"0", "0", "0"}));
    EXPECT_EQ(grid->view()->model()->rowCount(), 0);
    EXPECT_FALSE(enabled("bEstornar"));
    EXPECT_FALSE(widget("pnlProcessamento")->isVisible());
}

TEST_P(ShippingScreen, AFailedShipmentRecordsNothingAndSaysNoSuccess)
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
        // the check refuses such a box; the block's own check stays the last guard
        {"the box's product changed meanwhile to one the order does not have",
         "update kavro_pcp.lote_entrada set sequencial_produto = 3 where numero_caixa = '000000100001'",
         "ORA-20001: ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO 1003 - Iogurte natural 170 g!"},
    };
    for (const Case& c : cases) {
        exec("update kavro_ven.pedido set situacao = 'A' where sequencial_pedido = 1000");
        exec("update kavro_pcp.lote_entrada set expedido = 0 where numero_caixa in ('000000100001', '000000300001')");
        exec("update kavro_pcp.lote_entrada set sequencial_produto = 1 where numero_caixa = '000000100001'");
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

TEST_P(ShippingScreen, AnErrorHalfwayThroughTheBoxCheckKeepsWhatWasDoneSoFar)
{
    // a warehouse whose company is no company code makes the check fail on that box
    exec("insert into kavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) values (99, 99999999999, "
         "'Avariado')");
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

namespace {
// What a quick second click on `widget` puts in the event queue: it reaches the button only when
// the running action lets pending events be processed.
void postClick(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// A company-1 box of the product that company 2's order 1007 holds.
const char* kCompanyOneSausage =
    "insert into kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, codigo_almoxarifado, expedido, cancelado, "
    "peso, sequencial_produto, data_impressa, tara_total) values (9001, '000000400002', 10, 0, 0, 5.0, 4, "
    "'2026-03-04 06:00:00', 0.25)";
} // namespace

TEST_P(ShippingScreen, ABoxCheckedForOneOrderIsNeverShippedOnAnother)
{
    exec(kCompanyOneSausage);
    const auto recordedOn1007 = [this] {
        return one("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido = 11");
    };

    // The operator edits the order field and, without leaving it, checks the boxes and ships:
    // the check follows the order the field names, so company 1's box is not accepted for
    // company 2's order.
    validate("1000");
    memo()->setLines({"000000400002"});
    widget<QLineEdit>("EdtPedido")->setText("1007");
    click("bValidaCodigoBarras");
    EXPECT_EQ(memo()->lines(), QStringList{"000000400002 Pertence a Empresa 1"});
    EXPECT_FALSE(enabled("bExpedir"));
    click("bExpedir");
    EXPECT_EQ(recordedOn1007(), "0");

    // Boxes checked for order 1000 are not shipped on the order the field names later.
    validate("1000");
    check({"000000100001"});
    ASSERT_TRUE(enabled("bExpedir"));
    errors.clear();
    widget<QLineEdit>("EdtPedido")->setText("1007");
    ui::runGuarded(form.get(), [this] { form->bExpedirClick(); }); // "&Expedir" itself is disabled by the edit
    // what was found of the lines held for order 1000 only: for 1007 none is accepted
    EXPECT_EQ(errors, QStringList{"Valide as etiquetas antes de expedir."});
    EXPECT_EQ(memo()->lineState(0), LineState::Unchecked);
    EXPECT_TRUE(responder.messages.isEmpty());
    EXPECT_EQ(recordedOn1007(), "0");
    EXPECT_EQ(one("select expedido from kavro_pcp.lote_entrada where numero_caixa = '000000100001'"), "0");
    EXPECT_FALSE(widget("pnlProcessamento")->isVisible());
}

TEST_P(ShippingScreen, TwoScreensOfOneModuleEachShipTheBoxesTheyAccepted)
{
    // Both screens work on the module's one connection, and so on one selection table.
    TF_ImportaExpedicaoPedido other;
    other.show();
    validate("1000");
    check({"000000100001"});
    part<QLineEdit>(other, "EdtPedido")->setText("1007");
    part<QToolButton>(other, "bValidaPedido")->click();
    part<ui::CxMemo>(other, "cxMemoCodigoBarras")->setLines({"000000400001"}); // company 2's box of order 1007's product
    part<QToolButton>(other, "bValidaCodigoBarras")->click();
    ASSERT_TRUE(part<QToolButton>(other, "bExpedir")->isEnabled());
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    click("bExpedir");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(headlines(responder.messages), QStringList{kSucesso});
    EXPECT_EQ(column("select numero_caixa from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2)"),
              QStringList{"000000100001"});
    EXPECT_EQ(one("select expedido from kavro_pcp.lote_entrada where numero_caixa = '000000400001'"), "0");
}

TEST_P(ShippingScreen, NoDataChangingActionStartsAgainWhileOneRuns)
{
    // Order 1000 starts each case with one shipped box (so "E&stornar" is enabled) and the memo
    // checked: one accepted line and one marked line.
    const auto prepare = [this] {
        exec("delete from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2)");
        validate("1000");
        check({"000000100003"});
        click("bExpedir");
        validate("1000");
        check({"000000100001", "123"});
        ASSERT_TRUE(enabled("bExpedir"));
        ASSERT_TRUE(enabled("bEstornar"));
        responder.messages.clear();
        errors.clear();
    };
    const auto shipped = [this] {
        return column("select numero_caixa from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2) "
                      "order by 1");
    };
    struct Case {
        const char* action;
        const char* clickedMeanwhile;
        QStringList messages;
        QStringList shipped;
    };
    const std::vector<Case> cases = {
        {"bExpedir", "bExpedir", {kSucesso}, {"000000100001", "000000100003"}},
        {"bExpedir", "bValidaCodigoBarras", {kSucesso}, {"000000100001", "000000100003"}},
        {"bExpedir", "bEstornar", {kSucesso}, {"000000100001", "000000100003"}},
        {"bEstornar", "bExpedir", {kEstorno}, {}},
        {"bEstornar", "bValidaCodigoBarras", {kEstorno}, {}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.clickedMeanwhile) + " during " + c.action;
        prepare();
        postClick(button(c.clickedMeanwhile));
        click(c.action);
        QCoreApplication::processEvents();
        EXPECT_TRUE(errors.isEmpty()) << what << ": " << errors.join('\n').toStdString();
        EXPECT_EQ(headlines(responder.messages), c.messages) << what;
        EXPECT_EQ(shipped(), c.shipped) << what;
        EXPECT_EQ(memo()->lines(), (QStringList{"000000100001", "123 Não Disponível"})) << what;
    }
}

TEST_P(ShippingScreen, EveryStatementGetsTheValidatedOrderAndTheBlockMatchesWhatTheCheckAccepted)
{
    validate("1000,0");
    // a TAB or a no-break space around a number, as some readers send them
    check({QStringLiteral("\t000000100001"), QStringLiteral("\u00A0000000200001 ")});
    EXPECT_EQ(memo()->lines(), (QStringList{"\t000000100001", QStringLiteral("\u00A0000000200001 ")}));
    click("bExpedir");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(headlines(responder.messages), QStringList{kSucesso});
    EXPECT_EQ(column("select sequencial_item_pedido || ':' || numero_caixa from kavro_ven.item_pedido_lote "
                     "where sequencial_item_pedido in (1, 2) order by 1"),
              (QStringList{"1:000000100001", "2:000000200001"}));
    EXPECT_EQ(widget<ui::CxGrid>("cxGrid1")->view()->model()->rowCount(), 2);
    EXPECT_TRUE(enabled("bEstornar"));

    click("bEstornar");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2)"), "0");
}

TEST_F(ShippingScreenLayout, TheOrderFieldHasTheFocusAndToolButtonsNeverTakeIt)
{
    auto* order = widget<QLineEdit>("EdtPedido");
    EXPECT_EQ(QApplication::focusWidget(), order);
    // a scan read right after the screen opens lands in the order field
    QTest::keyClicks(QApplication::focusWidget(), "1000");
    EXPECT_EQ(order->text(), "1000");

    QTest::keyClick(order, Qt::Key_Backtab);
    EXPECT_EQ(qobject_cast<QToolButton*>(QApplication::focusWidget()), nullptr)
        << QApplication::focusWidget()->objectName().toStdString();
    order->setFocus();
    QTest::keyClick(order, Qt::Key_Tab);
    EXPECT_EQ(qobject_cast<QToolButton*>(QApplication::focusWidget()), nullptr)
        << QApplication::focusWidget()->objectName().toStdString();
    // a click on a tool button takes no focus: the action puts it where the next read belongs
    order->setFocus();
    QTest::mouseClick(button("bValidaPedido"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), memo());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A long paste is checked in batches: a box accepted in an early batch makes its later lines
// duplicates, the selection rows keep the lines' order, and a line holding the characters that
// a list of numbers must escape is just a number no box has.
TEST_P(ShippingScreen, ALongCheckMarksEveryLineAcrossBatchesAndKeepsTheLinesOrder)
{
    QStringList lines{"000000100001"};
    for (int i = 1; i < 2300; ++i)
        lines << QString::number(900000000000LL + i);
    lines << " 000000100001" << "000000200001" << "000000200001" << "12\"3\\\t4" << "000000100002";
    validate("1000");
    check(lines);

    const QStringList marked = memo()->lines();
    ASSERT_EQ(marked.size(), lines.size());
    EXPECT_EQ(marked[0], "000000100001");
    EXPECT_EQ(marked[1], "900000000001 Não Disponível");
    EXPECT_EQ(marked[2299], "900000002299 Não Disponível");
    EXPECT_EQ(marked.mid(2300), (QStringList{" 000000100001 Duplicado", "000000200001", "000000200001 Duplicado",
                                             "12\"3\\\t4 Não Disponível", "000000100002"}));
    EXPECT_EQ(selection(), (QStringList{"[000000100001]", "[000000200001]", "[000000100002]"}));
    EXPECT_EQ(widget<QLabel>("lblResultadoEtiquetas")->text(), "Linhas aceitas: 3    Linhas recusadas: 2.302");
    EXPECT_FALSE(responder.panel->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(ShippingScreen, TheBoxCheckColoursTheLinesItRejectedAndCountsBelowTheMemo)
{
    // drawn in colours of their own: the memo's text is the same as without them
    const auto coloured = [this](int line) { return memo()->lineState(line) == ui::LineState::Rejected; };
    const auto colours = [&] {
        std::vector<bool> lines;
        for (int i = 0; i < memo()->lineCount(); ++i)
            lines.push_back(coloured(i));
        return lines;
    };
    auto* counts = widget<QLabel>("lblResultadoEtiquetas");

    validate("1000");
    check({"000000100001", "123", "000000100006", "000000100001", "000000200001"});
    EXPECT_EQ(colours(), (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(counts->text(), "Linhas aceitas: 2    Linhas recusadas: 3");
    EXPECT_TRUE(counts->isVisible());

    // a coloured line the operator corrects loses its colour at once, and the next check
    // colours what it rejects then
    memo()->replaceLine(1, "000000100002");
    EXPECT_FALSE(coloured(1));
    check(memo()->lines());
    EXPECT_EQ(colours(), (std::vector<bool>{false, false, true, true, false}));
    EXPECT_EQ(counts->text(), "Linhas aceitas: 3    Linhas recusadas: 2");
}
