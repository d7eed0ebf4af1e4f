// The module as the host loads it: after DBSync, an error raised by the database inside an
// event handler of a module form reaches the error window, worded by the host, with the raw
// message kept for the technical copy.

#include "support/TopLevel.h"
#include "session/HostDbFixture.h"

#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace kavro;

namespace {

class EndToEnd : public test::HostDbFixture {};

} // namespace

TEST_F(EndToEnd, DatabaseErrorInAModuleEventHandlerReachesTheErrorWindowWordedByTheHost)
{
    LoadedLibrary module(QStringLiteral(KAVRO_MODULE_PATH));
    addSessionRow("*BDE*LANGUAGE", "1", 1);
    module.function<KavroDBSyncFn>("DBSync")(qApp, &handle, nullptr);
    module.function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido")(nullptr, 0);
    QWidget* screen = test::topLevel("F_ImportaExpedicaoPedido", true);
    ASSERT_NE(screen, nullptr);

    // Order 1000 is approved and on a manifest; box 000000100001 is accepted, and then its product
    // becomes one the order does not have, so the shipment block raises its application error.
    screen->findChild<QLineEdit*>("EdtPedido")->setText("1000");
    screen->findChild<QToolButton*>("bValidaPedido")->click();
    // the module does not export the memo's class: its text is a property
    screen->findChild<QWidget*>("cxMemoCodigoBarras")->setProperty("plainText", QStringLiteral("000000100001\n"));
    screen->findChild<QToolButton*>("bValidaCodigoBarras")->click();
    exec("update kavro_pcp.lote_entrada set sequencial_produto = 3 where numero_caixa = '000000100001'");

    QString shown;
    QString copied;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != "F_Erro")
            return;
        poll.stop();
        shown = modal->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
        for (QAction* action : modal->findChild<QMenu*>()->actions())
            if (action->objectName() == "Copiarinformaestcnicas1")
                action->trigger();
        copied = QGuiApplication::clipboard()->text();
        modal->findChild<QPushButton*>("SpeedButton1")->click();
    });
    poll.start();
    screen->findChild<QToolButton*>("bExpedir")->click();
    poll.stop();

    const QString worded = QStringLiteral("ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO 1003 - Iogurte natural 170 g!");
    EXPECT_EQ(shown, worded);
    EXPECT_TRUE(copied.startsWith(QStringLiteral("****** Mensagem Exibida ******\r\n") + worded + "\r\n\r\n"
                                  "****** Mensagem Técnica ******\r\nORA-20001: " + worded))
        << copied.toStdString();
    EXPECT_EQ(test::topLevel("F_Erro", true), nullptr);

    module.function<KavroLibExitFn>("LibExit")();
    module.unload();
}

TEST_F(EndToEnd, QtsOwnDialogsReadPortugueseWhileTheModuleIsLoaded)
{
    const QString english = QCoreApplication::translate("QPrintDialog", "Print");
    ASSERT_EQ(english, "Print");
    {
        LoadedLibrary module(QStringLiteral(KAVRO_MODULE_PATH));
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimir");
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
        module.function<KavroLibExitFn>("LibExit")();
        module.unload();
    }
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), english);
}
