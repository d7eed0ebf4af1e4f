// kavro-host's command line works where no display is: help, version and mistakes are answered
// in Portuguese before any window system is asked for.

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    // A host that crashed is reported as -1, apart from the 0 of an answer and the 1 of a refusal.
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome runHost(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: if the test run had it set to offscreen, the host could start a
    // window system unnoticed and the tests would prove nothing.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(KAVRO_HOST_PATH), arguments);
    EXPECT_TRUE(host.waitForFinished(30000));
    Outcome outcome;
    // QProcess gives a meaningful exit code only after a normal exit, so the status is asked
    // first.
    outcome.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    outcome.out = QString::fromLocal8Bit(host.readAllStandardOutput());
    outcome.err = QString::fromLocal8Bit(host.readAllStandardError());
    return outcome;
}

TEST(HostProgram, HelpAndVersionNeedNoDisplayAndReadPortuguese)
{
    // Both spellings go through the same checks, so the short one cannot drift from the long one.
    for (const char* option : {"--help", "-h"}) {
        const Outcome help = runHost({QString::fromLatin1(option)});
        EXPECT_EQ(help.exitCode, 0) << option << ": " << help.err.toStdString();
        // Anchored at the start, so a warning or a blank line printed to standard output before
        // the usage line fails the test.
        EXPECT_TRUE(help.out.startsWith("Uso: kavro-host [opções]\n")) << help.out.toStdString();
        for (const char* text : {"Opções:", "--db <DIR>", "Pasta do banco de dados do host.", "--screenshot <DIR>",
                                 "Mostra esta ajuda e sai.", "Mostra a versão e sai.", "Padrão: 1."})
            EXPECT_TRUE(help.out.contains(QString::fromUtf8(text))) << text;
        // These words occur in the help text Qt's own command line parser writes in English, so
        // finding one means a part was left untranslated.
        for (const char* english : {"Usage", "Options", "Displays", "help on"})
            EXPECT_FALSE(help.out.contains(QString::fromLatin1(english))) << english;
    }
    const Outcome version = runHost({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    // Compares the whole output, newline included: with KAVRO_VERSION "1.2" only "kavro-host 1.2"
    // and a line end pass.
    EXPECT_EQ(version.out, QStringLiteral("kavro-host %1\n").arg(QStringLiteral(KAVRO_VERSION)));
}

TEST(HostProgram, MistakesOnTheCommandLineAreReportedWithoutADisplay)
{
    // The message is expected to quote the option without its dashes, 'nada' for --nada.
    const Outcome unknown = runHost({QStringLiteral("--nada")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Opção desconhecida 'nada'."))) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Use --help"))) << unknown.err.toStdString();

    const Outcome noDatabase = runHost({});
    EXPECT_EQ(noDatabase.exitCode, 1);
    EXPECT_TRUE(noDatabase.err.contains(QStringLiteral("--db DIR"))) << noDatabase.err.toStdString();

    struct Case {
        QStringList arguments;
        const char* message;
    };
    // The three ways the options contradict each other: both kinds of database at once, a server
    // without its settings file, and a settings file without a server. The last two differ from a
    // valid line by one option.
    for (const Case& c : {Case{{"--db", "/tmp", "--server", "dbname=x"}, "--db DIR ou o servidor com --server CONEXAO"},
                          Case{{"--server", "dbname=x"}, "--settings ARQUIVO"},
                          Case{{"--db", "/tmp", "--settings", "/tmp/x.ini"}, "--settings vale só com --server"}}) {
        const Outcome wrong = runHost(c.arguments);
        EXPECT_EQ(wrong.exitCode, 1) << c.message;
        EXPECT_TRUE(wrong.err.contains(QString::fromUtf8(c.message))) << wrong.err.toStdString();
    }

    // "dois" is a number in words, not digits. The --db pair is there so that the refusal is about
    // --company and not about a database that was not given.
    const Outcome notANumber = runHost({QStringLiteral("--db"), QStringLiteral("/tmp"), QStringLiteral("--company"),
                                        QStringLiteral("dois")});
    EXPECT_EQ(notANumber.exitCode, 1);
    EXPECT_TRUE(notANumber.err.contains(QStringLiteral("--company espera um número inteiro"))) << notANumber.err.toStdString();
}

} // namespace
