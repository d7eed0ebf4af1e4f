// One workstation of a warehouse: a host process that loads the module through its exports on
// a host database shared with other workstations, and ships orders on the shipping-import
// screen as an operator would, taking its commands from standard input, one per line:
//
//   pedido N          types the order number and validates it
//   caixas A B C ...  reads the box numbers into the memo and checks them
//   expedir           ships
//   estornar          reverses the validated order's shipment
//   processo          answers its connection's server process id (0 on the embedded database)
//   pausar CAIXA      on the embedded database: a shipment that reaches the row of CAIXA writes
//                     "parada" on standard output and stops there, to be killed
//   sair              closes the module and ends
//
// After each command it answers one line: the milliseconds the command took, a tab, and what
// every window it had to close on the way said (message boxes, questions, which it answers yes,
// the error window): the first line of text of each, separated by " | ". Started with --db DIR (the module's settings are DIR's) or with --server CONNINFO
// --settings FILE, as kavro-host.

#include "support/ModalAnswerer.h"

#include "host/HostSession.h"
#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QToolButton>
#include <cstdio>
#include <iostream>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>
#include <thread>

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

// Stops the shipment of this process where it reaches a box, on the embedded database: a
// trigger of the workstation's own connection calls a function of this process.
void pauseAt(kavro::host::HostSession& session, const QString& box)
{
    sqlite3_create_function(
        session.connection(), "kavro_teste_pausa", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* context, int, sqlite3_value**) {
            std::cout << "parada" << std::endl;
            std::this_thread::sleep_for(std::chrono::seconds(60));
            sqlite3_result_null(context);
        },
        nullptr, nullptr);
    session.execute("create temp trigger kavro_teste_pausa before insert on kavro_ven.item_pedido_lote when new.numero_caixa = '"
                    + box.toStdString() + "' begin select kavro_teste_pausa(); end");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"db", "", "DIR"}, {"server", "", "CONNINFO"}, {"settings", "", "FILE"}});
    parser.process(app);
    if (parser.isSet("db") == parser.isSet("server")) {
        std::fprintf(stderr, "uso: kavro_workstation --db PASTA | --server CONEXAO --settings ARQUIVO\n");
        return 2;
    }
    kavro::host::HostSession session =
        parser.isSet("db") ? kavro::host::HostSession(std::filesystem::path(parser.value("db").toStdString()))
                           : kavro::host::HostSession::onServer(parser.value("server").toStdString(),
                                                                parser.value("settings").toStdString());
    qputenv("KAVRO_SETTINGS_FILE", QByteArray::fromStdString(session.settingsFile().string()));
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
            screen->findChild<QWidget*>(QStringLiteral("cxMemoCodigoBarras"))->setProperty("plainText", words.mid(1).join('\n'));
            click(screen, "bValidaCodigoBarras");
        } else if (words[0] == QStringLiteral("expedir")) {
            click(screen, "bExpedir");
        } else if (words[0] == QStringLiteral("estornar")) {
            click(screen, "bEstornar");
        } else if (words[0] == QStringLiteral("pausar")) {
            pauseAt(session, words.value(1));
        } else if (words[0] == QStringLiteral("processo")) {
            const auto* server = static_cast<PGconn*>(session.onServer() ? session.handle()->connection : nullptr);
            answers.texts << QString::number(server ? PQbackendPID(server) : 0);
        }
        QStringList shown;
        for (const QString& text : answers.texts)
            shown << text.trimmed().section(QLatin1Char('\n'), 0, 0).simplified();
        std::cout << took.elapsed() << '\t' << shown.join(QStringLiteral(" | ")).toStdString() << std::endl;
    }
    module.function<KavroLibExitFn>("LibExit")();
    module.unload();
    return 0;
}
