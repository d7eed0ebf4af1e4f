// The exports as a host written in C meets them: every call returns, misuse included, and the
// module reports each refusal on standard error and to the user (here unattended, so what it
// would show also goes to standard error).

#include "support/NewHostDatabase.h"
#include "support/TempDir.h"

#include "hostdb/HostDatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace kavro;

// The host is a separate program started with the module, the database, the extension file and the
// password as arguments. It prints each call on standard output, while the module's reports arrive
// on standard error, and the two streams are checked separately and in order.
TEST(CHost, EveryCallReturnsAndEveryRefusalIsReportedAsTheHostWouldShowIt)
{
    test::TempDir dir;
    const std::string password = "senha-do-host-em-c";
    test::newHostDatabase(dir / "host", password);

    QProcess host;
    // The host inherits the normal environment with three changes: no display is needed, no dialog
    // waits for a user, and the settings come from a path in the temporary directory where this
    // test writes no file. The last is what leads to the refusal about the missing server name.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KAVRO_UNATTENDED", "1");
    environment.insert("KAVRO_SETTINGS_FILE", QString::fromStdString((dir / "nenhum.ini").string()));
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(KAVRO_C_HOST),
               {QStringLiteral(KAVRO_MODULE_PATH), QString::fromStdString((dir / "host" / "kavro.db").string()),
                QString::fromStdString(hostdb::extensionFile().string()), QString::fromStdString(password)});
    // A call that never returns shows up here after two minutes. ASSERT ends the test, since the
    // output of an unfinished host could not be compared.
    ASSERT_TRUE(host.waitForFinished(120000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());
    // The exit status is checked first because QProcess gives no valid exit code for a process
    // that crashed.
    ASSERT_EQ(host.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(host.exitCode(), 0) << err.toStdString();

    // The labels stand in the order in which the host makes the calls. The order carries state:
    // the same export is tried before DBSync, after it, and after LibExit.
    const QStringList calls{"DBSync sem handle",
                            "DBSync com handle alheio",
                            "DBSync com driver desconhecido",
                            "DBSync sem conexão",
                            "Ex_F_ImportaExpedicaoPedido antes de DBSync",
                            "DBSync",
                            "Ex_F_ImportaExpedicaoPedido",
                            "Ex_F_ImportaExpedicaoPedido com o relógio do servidor quebrado",
                            "LibExit",
                            "DBSync depois de LibExit",
                            "Ex_F_ImportaExpedicaoPedido depois de LibExit",
                            "LibExit de novo"};
    // Each call prints its label and then "voltou" once it has returned, so the twelve calls give
    // 24 lines and "fim" the last. A label without its "voltou" points to the call that did not
    // come back.
    QStringList expected;
    for (const QString& call : calls)
        expected << call << "voltou";
    expected << "fim";
    EXPECT_EQ(out.split('\n', Qt::SkipEmptyParts), expected);

    // each refusal: the export's own line, then what the user was shown (a plain message box, or
    // the error window once the module's connection can word the error)
    const QString settings = QString::fromStdString((dir / "nenhum.ini").string());
    const QString brokenClock = "Configuração clock_fixed inválida no banco de dados do host: \"ontem\"";
    const QString afterExit = " chamado depois de LibExit: o módulo já foi finalizado e só volta a funcionar "
                              "depois de descarregado e carregado de novo.";
    // Nine of the twelve calls are refused, and each gives two lines, 18 in all. The three that
    // succeed, DBSync, Ex_F_ImportaExpedicaoPedido and the first LibExit, must add nothing. After
    // LibExit the export's name appears twice in its own line, as the prefix and as part of the
    // message.
    const QStringList reports{
        "DBSync: Handle de banco de dados inválido: nenhum handle informado.",
        "erro: Handle de banco de dados inválido: nenhum handle informado.",
        "DBSync: Handle de banco de dados inválido: não é um KavroDbHandle.",
        "erro: Handle de banco de dados inválido: não é um KavroDbHandle.",
        "DBSync: Handle de banco de dados inválido: driver 99 não suportado.",
        "erro: Handle de banco de dados inválido: driver 99 não suportado.",
        "DBSync: Handle de banco de dados inválido: conexão vazia.",
        "erro: Handle de banco de dados inválido: conexão vazia.",
        "Ex_F_ImportaExpedicaoPedido: Servidor do banco de dados não configurado: informe SERVER NAME em \"" + settings
            + "\" (ou em KAVRO_SERVER_NAME).",
        "erro: Servidor do banco de dados não configurado: informe SERVER NAME em \"" + settings
            + "\" (ou em KAVRO_SERVER_NAME).",
        "Ex_F_ImportaExpedicaoPedido: " + brokenClock,
        "janela: F_Erro: " + brokenClock,
        "DBSync: DBSync" + afterExit,
        "erro: DBSync" + afterExit,
        "Ex_F_ImportaExpedicaoPedido: Ex_F_ImportaExpedicaoPedido" + afterExit,
        "erro: Ex_F_ImportaExpedicaoPedido" + afterExit,
        "LibExit: LibExit" + afterExit,
        "erro: LibExit" + afterExit,
    };
    QStringList reported;
    // Standard error may also carry lines from Qt or other libraries. Only those with the module's
    // prefix count, and the prefix is cut off before the comparison.
    for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith("kavro_expedicao: "))
            reported << line.mid(int(strlen("kavro_expedicao: ")));
    EXPECT_EQ(reported, reports) << err.toStdString();
}

namespace {

// A private X server for one test: Xvfb picks a free display itself and writes its number on
// the descriptor -displayfd names, so two test programs never race for one.
class PrivateXServer {
public:
    // Each early return leaves display_ empty, which is how a failed start is reported. The caller
    // must check display() before using it.
    PrivateXServer()
    {
        // Descriptor 1 is standard output, so the display number can be read through QProcess.
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24")});
        if (!server_.waitForStarted(10000))
            return;
        QByteArray out;
        // The number may arrive in pieces, so reading goes on until the line break that ends it.
        // The wait also fails when nothing comes for ten seconds or the server has exited, which
        // ends the loop.
        while (!out.contains('\n') && server_.waitForReadyRead(10000))
            out += server_.readAllStandardOutput();
        if (out.trimmed().isEmpty())
            return;
        // The server writes the bare number, so an output of "99" and a line break becomes the
        // display name ":99".
        display_ = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    }
    ~PrivateXServer()
    {
        // The server is asked to stop and then waited for, because destroying a QProcess that is
        // still running kills the process.
        server_.terminate();
        server_.waitForFinished(10000);
    }
    const QString& display() const { return display_; } // empty when the server did not start

private:
    QProcess server_;
    QString display_;
};

// The defaults describe a failure, so a run that never finished is reported as crashed with exit
// code -1 without any extra flag.
struct UnloadRun {
    int exitCode = -1;
    bool crashed = true;
    QStringList lines;
    QString err;
};

// Runs the unloading host once and waits for it. An empty display selects the offscreen platform,
// and any other value is taken as the X display to connect to.
UnloadRun runWithoutLibExit(const std::filesystem::path& dir, const std::string& password, const QString& display,
                            const QStringList& mode)
{
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (display.isEmpty()) {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", display);
    }
    environment.insert("KAVRO_UNATTENDED", "1");
    environment.insert("KAVRO_SETTINGS_FILE", QString::fromStdString((dir / "nenhum.ini").string()));
    host.setProcessEnvironment(environment);
    // The first four arguments are the same as for the other host; mode follows them and selects
    // what this host does.
    host.start(QStringLiteral(KAVRO_C_HOST_UNLOAD),
               QStringList{QStringLiteral(KAVRO_MODULE_PATH), QString::fromStdString((dir / "host" / "kavro.db").string()),
                           QString::fromStdString(hostdb::extensionFile().string()), QString::fromStdString(password)}
                   + mode);
    UnloadRun run;
    // After four minutes the untouched defaults are returned. The local QProcess then goes out of
    // scope, which kills the host, so a hung run does not outlive the test.
    if (!host.waitForFinished(240000))
        return run;
    run.crashed = host.exitStatus() != QProcess::NormalExit;
    run.exitCode = host.exitCode();
    run.lines = QString::fromUtf8(host.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(host.readAllStandardError());
    return run;
}

} // namespace

// A host that never calls LibExit: the module's unload, at the end of the process or at dlclose,
// destroys every screen still open, on the offscreen platform and on a real X server alike.
TEST(CHost, WithoutLibExitTheUnloadSurvivesOpenScreensAtExitAndAcrossLoadCycles)
{
    test::TempDir dir;
    const std::string password = "senha-do-host-em-c";
    test::newHostDatabase(dir / "host", password);
    // Declared at test scope so that the server stays up until the last of the X runs has ended.
    PrivateXServer x;
    // An empty display would make the X runs use the offscreen platform without notice, so the
    // test stops here instead.
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb não iniciou";

    QStringList expectedCycles;
    // The bound must equal the "50" passed to the host in the second case below, as the host
    // prints one line per cycle and then "fim".
    for (int i = 1; i <= 50; ++i)
        expectedCycles << QStringLiteral("ciclo %1").arg(i);
    expectedCycles << "fim";

    struct Case {
        const char* name;
        QStringList mode;
        QStringList expected;
    };
    // In both modes the final "2" is the number of screens left open. The first case covers the
    // end of the process, the second repeated loading and unloading within one process.
    const Case cases[] = {
        {"duas telas abertas ao sair", {"sair-com-telas", "2"}, {"fim"}},
        {"50 cargas e descargas com duas telas", {"ciclos", "50", "2"}, expectedCycles},
    };
    // The null string stands for the offscreen platform, so the two cases run on two platforms,
    // four host processes in all, one after the other on the same database.
    for (const QString& display : {QString(), x.display()}) {
        for (const Case& c : cases) {
            const std::string label = std::string(c.name) + (display.isEmpty() ? " (offscreen)" : " (X)");
            const UnloadRun run = runWithoutLibExit(dir.path(), password, display, c.mode);
            // The label and the host's standard error go with each check, since the same three
            // lines serve all four runs and would otherwise not tell which one failed.
            EXPECT_FALSE(run.crashed) << label << "\n" << run.err.toStdString();
            EXPECT_EQ(run.exitCode, 0) << label << "\n" << run.err.toStdString();
            EXPECT_EQ(run.lines, c.expected) << label << "\n" << run.err.toStdString();
        }
    }
}
