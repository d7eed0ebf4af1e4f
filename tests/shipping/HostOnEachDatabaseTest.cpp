// kavro-host on each database: it logs in, hands the module its connection and walks the screen
// for its pictures, leaving the database as it found it; on a server a login it cannot use is
// refused in Portuguese without the password.

#include "support/BackendTest.h"
#include "support/TempDir.h"
#include "support/TestHostDatabase.h"

#include "hostdb/HostDatabase.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

struct Outcome {
    // Stays -1 unless the host ends by itself, so a crash can match neither the 0 nor the 1 the
    // tests expect.
    int exitCode = -1;
    QString err;
};

Outcome runHost(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The environment is a copy of the test run's own, so a settings file named there would
    // otherwise be inherited by the host.
    environment.remove(QStringLiteral("KAVRO_SETTINGS_FILE"));
    // Qt's offscreen platform draws windows without a display, which lets the host take its
    // pictures on a machine that has none.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(KAVRO_HOST_PATH), arguments);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // an Outcome.
    EXPECT_TRUE(host.waitForFinished(120000));
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1, QString::fromUtf8(host.readAllStandardError())};
}

class HostProgram : public testing::TestWithParam<test::Backend> {};

} // namespace

TEST_P(HostProgram, WalksTheScreenOnTheDemoDataAndLeavesItAsItWas)
{
    const auto host = test::TestHostDatabase::make(GetParam());
    // Folds the row count and the shipped total into one text to compare: two rows with 1 and 2
    // shipped give "2/3". Without the coalesce an empty table would give null, since the sum of no
    // rows is null; with it the text is "0/0".
    const std::string shipped = "select count(*) || '/' || coalesce(sum(quantidade_expedida), 0) from kavro_ven.item_pedido";
    // Must be read before the host runs, as it is the state the last check compares with.
    const QStringList before = host->committedColumn(shipped);
    test::TempDir pictures;

    const Outcome outcome = runHost(host->hostArguments() << "--screenshot" << QString::fromStdString(pictures.path().string()));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // Each name is the stem of a PNG file. A missing picture is reported by name and the loop goes
    // on, so one run lists all that are missing.
    for (const char* picture : {"F_ImportaExpedicaoPedido", "F_ImportaExpedicaoPedido-etiquetas",
                                "F_ImportaExpedicaoPedido-mensagem", "F_ImportaExpedicaoPedido-expedido",
                                "F_ImportaExpedicaoPedido-estorno-pergunta", "F_ImportaExpedicaoPedido-estornado", "F_Erro",
                                "F_PesquisaGlobal5", "F_PesquisaGlobal5Report"})
        EXPECT_TRUE(QFile::exists(QDir(QString::fromStdString(pictures.path().string())).filePath(QLatin1StringView(picture) + ".png")))
            << picture;
    EXPECT_FALSE(outcome.err.contains("janela")) << "every window came as expected: " << outcome.err.toStdString();
    EXPECT_EQ(host->committedColumn(shipped), before) << "the shipment it pictured was reversed";
}

KAVRO_ON_EACH_BACKEND(HostProgram);

// Adds nothing to its base but a suite name of its own, so its tests can be instantiated for the
// server alone.
class HostProgramOnAServer : public HostProgram {};

TEST_P(HostProgramOnAServer, ALoginOrRoleItCannotUseIsRefusedWithoutThePassword)
{
    const auto host = test::TestHostDatabase::make(GetParam(), test::HostData::empty());
    const hostdb::Settings good = hostdb::Settings::read(host->settingsFile());
    struct Case {
        const char* setting;
        const char* value;
        const char* message;
    };
    // Each case spoils one setting and leaves the other as it was, so the message can be tied to
    // the login or to the role.
    for (const Case& c : {Case{"PASSWORD", "senha-errada-1234", "Não foi possível conectar ao servidor"},
                          Case{"ROLE PASSWORD", "PAPELERRADO1234", "o papel do módulo não pôde ser habilitado"}}) {
        hostdb::Settings settings = good;
        settings.set(c.setting, c.value);
        test::TempDir dir;
        const auto file = dir.path() / "estacao.ini";
        settings.write(file);
        QStringList arguments = host->hostArguments();
        // Relies on hostArguments() ending with the settings path, and has to come before
        // --screenshot is appended, or the picture folder would be replaced instead.
        arguments.last() = QString::fromStdString(file.string()); // the --settings file
        const Outcome outcome = runHost(arguments << "--screenshot" << QString::fromStdString((dir.path() / "fotos").string()));
        EXPECT_EQ(outcome.exitCode, 1) << c.setting;
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.message))) << outcome.err.toStdString();
        // The wrong value doubles as the text to search for: it must not turn up anywhere in what
        // the host printed.
        EXPECT_FALSE(outcome.err.contains(c.value)) << c.setting << " shown: " << outcome.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, HostProgramOnAServer, testing::Values(test::Backend::Server), test::backendTestName);
