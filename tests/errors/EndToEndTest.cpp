// The module as the host loads it: after DBSync, an error raised by the database inside an
// event handler of a module form reaches the error window, worded by the host.

#include "session/HostDbFixture.h"

#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace kavro;

namespace {

QWidget* topLevel(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            return widget;
    return nullptr;
}

class EndToEnd : public test::HostDbFixture {};

} // namespace

TEST_F(EndToEnd, DatabaseErrorInAModuleEventHandlerReachesTheErrorWindowWordedByTheHost)
{
    LoadedLibrary module(QStringLiteral(KAVRO_MODULE_PATH));
    const auto dbSync = module.function<KavroDBSyncFn>("DBSync");
    const auto showScreen = module.function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido");
    const auto libExit = module.function<KavroLibExitFn>("LibExit");

    addSessionRow("*BDE*LANGUAGE", "1", 1);
    dbSync(qApp, &handle, nullptr);
    showScreen(nullptr, 0);
    auto* screen = qobject_cast<QDialog*>(topLevel("F_ImportaExpedicaoPedido"));
    ASSERT_NE(screen, nullptr);
    auto* sair = screen->findChild<QToolButton*>("B_Sair");
    ASSERT_NE(sair, nullptr);

    // The server's clock fails with an application error of the host. Closing the screen (the
    // module's guarded B_Sair handler) emits `finished`, and this slot, still inside that handler,
    // asks the module for a modal screen, which reads that clock first: the database error leaves
    // the export and unwinds through the signal into the module's guard, as an error raised by
    // the screen's own code would.
    hostdb::setHostSetting(dbDir(), "clock_fixed",
                           "?\nORA-20001: Relógio do servidor indisponível.\nORA-06512: at line 1");
    QObject::connect(screen, &QDialog::finished, screen, [&] { showScreen(nullptr, 1); });

    QString shown;
    bool okClosed = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != "F_Erro")
            return;
        poll.stop();
        shown = modal->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
        modal->findChild<QPushButton*>("SpeedButton1")->click();
        okClosed = true;
    });
    poll.start();
    sair->click();
    poll.stop();

    EXPECT_TRUE(okClosed);
    EXPECT_EQ(shown, QStringLiteral("Relógio do servidor indisponível."));
    EXPECT_FALSE(topLevel("F_Erro")->isVisible());

    libExit();
    module.unload();
}
