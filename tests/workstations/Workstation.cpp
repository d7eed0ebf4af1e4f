// One workstation of a warehouse: a host process that loads the module through its exports on
// a host database shared with other workstations, and ships orders on the shipping-import
// screen as an operator would, taking its commands from standard input, one per line:
//
//   pedido N          types the order number and validates it
//   caixas A B C ...  reads the box numbers into the memo and checks them
//   expedir           ships
//   sair              closes the module and ends
//
// After each command it answers one line: the milliseconds the command took, a tab, and the
// text of every window it had to close on the way (message boxes, the error window), separated
// by " | ". Started with --db DIR; the module's settings are DIR's.

#include "support/ModalAnswerer.h"

#include "host/HostSession.h"
#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

QWidget* screenOf()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("F_ImportaExpedicaoPedido") && widget->isVisible())
            return widget;
    return nullptr;
}

void click(QWidget* screen, const char* name)
{
    auto* button = screen->findChild<QToolButton*>(QLatin1StringView(name));
    if (button && button->isEnabled())
        button->click();
    else
        std::fprintf(stderr, "workstation: %s is not there to click\n", name);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qsizetype db = arguments.indexOf(QStringLiteral("--db"));
    if (db < 0 || db + 1 >= arguments.size()) {
        std::fprintf(stderr, "uso: kavro_workstation --db PASTA\n");
        return 2;
    }
    const std::filesystem::path dir = arguments[db + 1].toStdString();
    qputenv("KAVRO_SETTINGS_FILE", QByteArray::fromStdString((dir / "kavro.ini").string()));

    kavro::host::HostSession session(dir);
    session.writeHandover(1, 1);
    kavro::LoadedLibrary module(QStringLiteral(KAVRO_MODULE_PATH));
    module.function<KavroDBSyncFn>("DBSync")(&app, session.handle(), nullptr);
    module.function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido")(nullptr, 0);
    QWidget* screen = screenOf();
    if (!screen) {
        std::fprintf(stderr, "workstation: the screen did not open\n");
        return 1;
    }
    std::cout << "pronta" << std::endl;

    for (std::string line; std::getline(std::cin, line);) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words[0] == QStringLiteral("sair"))
            break;
        kavro::test::ModalAnswerer answers;
        QElapsedTimer took;
        took.start();
        if (words[0] == QStringLiteral("pedido")) {
            screen->findChild<QLineEdit*>(QStringLiteral("EdtPedido"))->setText(words.value(1));
            click(screen, "bValidaPedido");
        } else if (words[0] == QStringLiteral("caixas")) {
            screen->findChild<QPlainTextEdit*>(QStringLiteral("cxMemoCodigoBarras"))->setPlainText(words.mid(1).join('\n'));
            click(screen, "bValidaCodigoBarras");
        } else if (words[0] == QStringLiteral("expedir")) {
            click(screen, "bExpedir");
        }
        QStringList shown;
        for (const QString& text : answers.texts)
            shown << text.simplified();
        std::cout << took.elapsed() << '\t' << shown.join(QStringLiteral(" | ")).toStdString() << std::endl;
    }
    module.function<KavroLibExitFn>("LibExit")();
    module.unload();
    return 0;
}
