// The screen as a warehouse uses it: a hand scanner types each code and Enter, the operator has
// a keyboard and no mouse, and every read is checked the moment it arrives.

#include "ShippingScreenFixture.h"

#include "platform/ui/CxGrid.h"
#include "screens/shipping_import/WaitPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <map>

using namespace kavro;
using ui::LineState;
using ui::Sound;

namespace {

// What reads do with the database, on each backend.
class ShippingReading : public test::OnEachBackend<test::ShippingScreenFixture> {};
// Keys, focus and feedback, whatever the database.
class ShippingKeyboard : public test::ShippingScreenFixture {};

QStringList itemRows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

} // namespace

KAVRO_ON_EACH_BACKEND(ShippingReading);

TEST_F(ShippingKeyboard, EachStepLeavesTheFocusWhereTheNextReadBelongs)
{
    EXPECT_EQ(focusName(), "EdtPedido"); // the screen opens on the order field

    // the order read with its Enter validates and hands the next read to the memo
    scan("1000");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(focusName(), "cxMemoCodigoBarras");
    scan("000000100001");
    EXPECT_EQ(memo()->lines(), QStringList{"000000100001"});

    key(Qt::Key_F5); // the button's check leaves the memo ready for the next read
    EXPECT_EQ(focusName(), "cxMemoCodigoBarras");
    scan("000000100002");
    EXPECT_EQ(memo()->lines(), (QStringList{"000000100001", "000000100002"}));

    // after a shipment the summary is in view, and the next read still goes into the memo
    key(Qt::Key_F9);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(widget<QTabWidget>("PageControl1")->currentWidget(), widget("TabSheet3"));
    scan("000000100003");
    EXPECT_EQ(widget<QTabWidget>("PageControl1")->currentWidget(), widget("TabSheet1"));
    EXPECT_EQ(memo()->line(2), "000000100003");
    EXPECT_EQ(memo()->lineState(2), LineState::Accepted);

    key(Qt::Key_F9, Qt::ShiftModifier); // the reversal, confirmed
    EXPECT_EQ(focusName(), "cxMemoCodigoBarras");

    // a refused order keeps the next read for the order field, its text ready to be replaced
    widget("EdtPedido")->setFocus();
    widget<QLineEdit>("EdtPedido")->selectAll();
    scan("1002");
    EXPECT_EQ(errors, QStringList{"Operação não permitida pedido na situação Pendente de Aprovação"});
    EXPECT_EQ(focusName(), "EdtPedido");
    EXPECT_EQ(widget<QLineEdit>("EdtPedido")->selectedText(), "1002");
    scan("1000");
    EXPECT_EQ(focusName(), "cxMemoCodigoBarras");
}

TEST_F(ShippingKeyboard, TabReachesTheControlsAnOperatorUsesAndNoGridHoldsIt)
{
    validate("1000");
    widget("EdtPedido")->setFocus();
    QStringList forward;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Tab);
        forward << focusName();
    }
    // the header grid, the item list, the tabs and the tool buttons are no stops
    EXPECT_EQ(forward, (QStringList{"cxMemoCodigoBarras", "EdtPedido", "cxMemoCodigoBarras", "EdtPedido"}));

    // the summary grid takes the focus, and gives it up on Tab instead of walking its cells
    key(Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(widget<QTabWidget>("PageControl1")->currentWidget(), widget("TabSheet3"));
    EXPECT_EQ(focusName(), "cxGrid1DBTableView1");
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "EdtPedido");
    key(Qt::Key_Backtab);
    EXPECT_EQ(focusName(), "cxGrid1DBTableView1");
    key(Qt::Key_Backtab);
    EXPECT_EQ(focusName(), "EdtPedido");

    // Alt keys reach the memo and the order field from anywhere, and Ctrl+Tab turns the tabs
    key(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(focusName(), "cxMemoCodigoBarras");
    EXPECT_EQ(widget<QTabWidget>("PageControl1")->currentWidget(), widget("TabSheet1"));
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(widget<QTabWidget>("PageControl1")->currentWidget(), widget("TabSheet3"));
    key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(focusName(), "EdtPedido");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ShippingKeyboard, EveryActionHasAKeyOfItsOwnNamedInItsHint)
{
    // every key the screen answers to, and what answers it
    std::multimap<QString, QString> keys;
    for (const QShortcut* shortcut : form->findChildren<QShortcut*>())
        keys.emplace(shortcut->key().toString(), shortcut->objectName());
    for (const QAction* action : form->findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            keys.emplace(action->shortcut().toString(), action->objectName());
    for (const QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (!b->shortcut().isEmpty())
            keys.emplace(b->shortcut().toString(), b->objectName());
    const QTabBar* tabs = widget<QTabWidget>("PageControl1")->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        keys.emplace(QKeySequence::mnemonic(tabs->tabText(i)).toString(), tabs->tabText(i));
    keys.emplace(QKeySequence::mnemonic(widget<QLabel>("Label1")->text()).toString(), "Label1");
    for (auto it = keys.begin(); it != keys.end(); ++it)
        EXPECT_EQ(keys.count(it->first), 1u) << it->first.toStdString() << " is " << it->second.toStdString() << " and more";

    const std::vector<std::pair<const char*, QString>> hints = {
        {"B_Sair", "Fechar a tela (Esc)"},
        {"bValidaPedido", "Validar pedido informado (F2)"},
        {"bValidaCodigoBarras", "Validar Códigos de Barra (F5)"},
        {"bExpedir", "Executar Expedição (F9)"},
        {"bEstornar", "Executar Estorno (Shift+F9)"},
    };
    for (const auto& [name, hint] : hints)
        EXPECT_EQ(button(name)->toolTip(), hint) << name;
    EXPECT_EQ(button("bEstornar")->text(), "E&stornar"); // the caption stays; Alt+S is "&Sair"'s

    // F2 validates what the field holds
    widget<QLineEdit>("EdtPedido")->setText("1000");
    key(Qt::Key_F2);
    EXPECT_TRUE(enabled("bValidaCodigoBarras"));

    // Alt+S closes the screen and reverses nothing
    scan("000000100001");
    key(Qt::Key_F9);
    ASSERT_EQ(one("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido = 1"), "1");
    key(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200); // a button's Alt key clicks it as a click is drawn: a moment later
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(responder.questions.isEmpty());
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido = 1"), "1");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(ShippingReading, EachReadIsCheckedTheMomentItsEnterArrives)
{
    validate("1000");
    ASSERT_EQ(focusName(), "cxMemoCodigoBarras");
    struct Read {
        QString code;
        QString line; // as the memo holds it once checked
        LineState state;
        Sound sound;
    };
    const std::vector<Read> reads = {
        {"000000100001", "000000100001", LineState::Accepted, Sound::Accepted},
        {"000000100006", "000000100006 Pertence a Empresa 2", LineState::Rejected, Sound::Rejected},
        {"000000100001", "000000100001 Duplicado", LineState::Rejected, Sound::Rejected},
        {"999", "999 Não Disponível", LineState::Rejected, Sound::Rejected},
        {"000000300001", "000000300001 Produto 1003 não pertence ao pedido", LineState::Rejected, Sound::Rejected},
        {"000000200001", "000000200001", LineState::Accepted, Sound::Accepted},
    };
    for (std::size_t i = 0; i < reads.size(); ++i) {
        scan(reads[i].code);
        EXPECT_EQ(memo()->line(int(i)), reads[i].line);
        EXPECT_EQ(memo()->lineState(int(i)), reads[i].state) << reads[i].code.toStdString();
        ASSERT_EQ(sounds.played.size(), i + 1);
        EXPECT_EQ(sounds.played.back(), reads[i].sound) << reads[i].code.toStdString();
    }
    EXPECT_EQ(memo()->lineAnnotation(0), "1001 Queijo minas frescal 500 g"); // the product beside its box
    EXPECT_EQ(memo()->lineAnnotation(5), "1002 Manteiga com sal 200 g");
    EXPECT_EQ(selection(), (QStringList{"[000000100001]", "[000000200001]"}));
    EXPECT_EQ(counts(), "Linhas aceitas: 2    Linhas recusadas: 4");
    EXPECT_TRUE(enabled("bExpedir"));

    // a line already checked is not checked again by an Enter at its end
    memo()->setCursorPosition(0, memo()->line(0).size());
    key(Qt::Key_Return);
    EXPECT_EQ(sounds.played.size(), reads.size());
    EXPECT_EQ(memo()->lineState(0), LineState::Accepted);

    // pasted lines are checked as one batch, with one sound
    memo()->moveCursorToEnd();
    QGuiApplication::clipboard()->setText("000000100002\n000000200002\n");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo()->lines().mid(7), (QStringList{"000000100002", "000000200002"}));
    EXPECT_EQ(memo()->lineState(7), LineState::Accepted);
    EXPECT_EQ(memo()->lineState(8), LineState::Accepted);
    EXPECT_EQ(sounds.played.size(), reads.size() + 1);
    EXPECT_EQ(selection().size(), 4);

    // the button checks every line anew, as it always has: a marked line is marked again
    key(Qt::Key_F5);
    EXPECT_EQ(memo()->line(4), "999 Não Disponível Não Disponível"); // below the line the Enter began
    EXPECT_EQ(selection(), (QStringList{"[000000100001]", "[000000200001]", "[000000100002]", "[000000200002]"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(ShippingReading, ABoxOfAProductTheOrderLacksIsRejectedAtTheCheck)
{
    validate("1000");
    check({"000000100001", "000000300001"});
    EXPECT_EQ(memo()->lines(), (QStringList{"000000100001", "000000300001 Produto 1003 não pertence ao pedido"}));
    EXPECT_EQ(states(), (std::vector{LineState::Accepted, LineState::Rejected}));
    EXPECT_EQ(selection(), QStringList{"[000000100001]"});

    // the rest ships
    click("bExpedir");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(column("select numero_caixa from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2)"),
              QStringList{"000000100001"});
    EXPECT_EQ(one("select expedido from kavro_pcp.lote_entrada where numero_caixa = '000000300001'"), "0");
}

TEST_P(ShippingReading, EachItemShowsTheBoxesCountedAgainstIt)
{
    exec("insert into kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, codigo_almoxarifado, expedido, cancelado, "
         "peso, sequencial_produto, data_impressa, tara_total) values (9101, '000000100008', 10, 0, 0, 12.5, 1, "
         "'2026-03-01 06:16:00', 0.45)");
    validate("1000");
    auto* items = widget<QListWidget>("lstItensPedido");
    EXPECT_EQ(itemRows(items), (QStringList{"1001 Queijo minas frescal 500 g: 0 de 4 caixas",
                                            "1002 Manteiga com sal 200 g: 0 de 4 caixas"}));
    scan("000000100001");
    scan("000000100002");
    EXPECT_EQ(itemRows(items)[0], "1001 Queijo minas frescal 500 g: 2 de 4 caixas");
    key(Qt::Key_F9); // shipped ones still count, as shipped
    EXPECT_EQ(itemRows(items)[0], "1001 Queijo minas frescal 500 g: 2 de 4 caixas (2 expedidas)");
    scan("000000100003");
    scan("000000100004");
    EXPECT_EQ(itemRows(items)[0], "1001 Queijo minas frescal 500 g: 4 de 4 caixas (2 expedidas) — completo");
    scan("000000100008");
    EXPECT_EQ(itemRows(items)[0], "1001 Queijo minas frescal 500 g: 5 de 4 caixas (2 expedidas) — 1 a mais");
    EXPECT_EQ(itemRows(items)[1], "1002 Manteiga com sal 200 g: 0 de 4 caixas");
    EXPECT_TRUE(enabled("bExpedir")); // a partial order, or a full one, ships as ever
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(ShippingReading, AShipmentSaysWhatItShippedAndAReversalIsAskedFirst)
{
    validate("1000");
    for (const char* code : {"000000100001", "000000100002", "000000200001"})
        scan(code);
    key(Qt::Key_F9);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(responder.messages.size(), 1);
    EXPECT_EQ(responder.messages[0], "Expedição Realizada com Sucesso!\n\n3 caixas expedidas do pedido 1000: peso "
                                     "líquido 32,85 kg, peso bruto 34,05 kg.");
    EXPECT_EQ(states(), (std::vector{LineState::Shipped, LineState::Shipped, LineState::Shipped}));
    EXPECT_EQ(counts(), "Linhas aceitas: 0    Linhas recusadas: 0    Expedidas: 3");

    // a slip of the hand: No, the default, leaves the shipment as it was
    responder.answer = false;
    key(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(responder.questions, QStringList{"Estornar as 3 caixas expedidas do pedido 1000?"});
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2)"), "3");
    EXPECT_TRUE(enabled("bEstornar"));

    responder.answer = true;
    key(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2)"), "0");
    EXPECT_EQ(responder.messages.last(), "Estorno Realizado com Sucesso!\n\n3 caixas do pedido 1000 voltaram ao estoque.");
    // the boxes are in stock again: their lines can be checked anew
    EXPECT_EQ(states(), (std::vector{LineState::Unchecked, LineState::Unchecked, LineState::Unchecked}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ShippingKeyboard, ClosingWithAcceptedBoxesNotShippedIsAskedFirst)
{
    validate("1000");
    scan("000000100001");
    scan("000000100002");
    responder.answer = false;
    key(Qt::Key_Escape);
    EXPECT_EQ(responder.questions,
              QStringList{"Há 2 caixas aceitas e não expedidas no pedido 1000. Fechar a tela sem expedi-las?"});
    EXPECT_TRUE(form->isVisible());

    // without accepted boxes nothing is asked
    memo()->clear();
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(responder.questions.size(), 1);
}

TEST_F(ShippingKeyboard, TheCountsFollowTheMemoAsItStands)
{
    validate("1000");
    scan("123");
    scan("000000100001");
    EXPECT_EQ(counts(), "Linhas aceitas: 1    Linhas recusadas: 1");
    // Ctrl+Z takes the mark of the read before off: the line is as typed, and unchecked
    key(Qt::Key_Z, Qt::ControlModifier); // the Enter after the second read
    key(Qt::Key_Z, Qt::ControlModifier); // the second read, as typed
    key(Qt::Key_Z, Qt::ControlModifier); // the first read's mark
    key(Qt::Key_Z, Qt::ControlModifier); // the Enter after it
    EXPECT_EQ(memo()->line(0), "123");
    EXPECT_EQ(memo()->lineState(0), LineState::Unchecked);
    QTest::qWait(150);
    EXPECT_EQ(counts(), "Linhas aceitas: 0    Linhas recusadas: 0    Não verificadas: 1");

    // counts have thousands separators, as the wait panel's
    QStringList many;
    for (int i = 0; i < 1200; ++i)
        many << QString::number(900000000000LL + i);
    check(many);
    EXPECT_EQ(counts(), "Linhas aceitas: 0    Linhas recusadas: 1.200");
}

TEST_F(ShippingKeyboard, ALongCheckShowsItsProgressHoldsWhatIsTypedAndCanBeCancelled)
{
    validate("1000");
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << QString::number(900000000000LL + i);
    memo()->setLines(lines);
    // the panel of a long check, whatever this machine's speed makes long
    widget<shipping::WaitPanel>("pnlProcessamento")->setShowAfterMs(0);

    bool seen = false;
    QString shown;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* panel = widget("pnlProcessamento");
        if (seen || !panel->isVisible())
            return;
        seen = true;
        EXPECT_TRUE(widget<QProgressBar>("pbProcessamento")->isVisible());
        EXPECT_GT(widget<QProgressBar>("pbProcessamento")->value(), 0);
        shown = widget<QLabel>("lblLinhas")->text();
        // a read meanwhile waits for the check; Escape and Cancelar stop it, never the screen
        QTest::keyClicks(memo(), "000000100001");
        QTest::keyClick(memo(), Qt::Key_Return);
        QTest::mouseClick(widget<QPushButton>("btnCancelar"), Qt::LeftButton);
    });
    watch.start();
    memo()->moveCursorToEnd();
    key(Qt::Key_F5);
    watch.stop();

    ASSERT_TRUE(seen) << "the check ended before its progress was shown";
    EXPECT_TRUE(shown.endsWith(" de 100.000 linhas verificadas")) << shown.toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(widget("pnlProcessamento")->isVisible());
    // the lines checked so far are marked, the others untouched
    const std::vector<LineState> after = states();
    const auto checked = std::count(after.begin(), after.end(), LineState::Rejected);
    EXPECT_GT(checked, 0);
    EXPECT_LT(checked, 100000);
    EXPECT_EQ(memo()->line(int(checked)), lines[int(checked)]);
    EXPECT_EQ(after[std::size_t(checked)], LineState::Unchecked);

    // the read typed during the check arrives once it has ended, and is checked
    QCoreApplication::processEvents();
    EXPECT_EQ(memo()->line(memo()->lineCount() - 1), "000000100001");
    EXPECT_EQ(memo()->lineState(memo()->lineCount() - 1), LineState::Accepted);
    EXPECT_EQ(selection(), QStringList{"[000000100001]"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
