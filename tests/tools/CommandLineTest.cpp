// The three programs and run.sh answer the same standard options alike, on a machine without a
// display, in Portuguese, creating nothing; kavro-hostdb set refuses what no setting takes; a
// picture run that pictures nothing says so in its exit status.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

using kavro::test::TempDir;

namespace {

// status holds the exit code, or -1 when the program did not end normally.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

QString pathOf(const TempDir& folder)
{
    return QString::fromStdString(folder.path().string());
}

// Runs PROGRAM in an empty working folder with no display and no Qt platform set.
Outcome runIn(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is kept. QT_QPA_PLATFORM has to go because this test program's
    // main sets it to offscreen, and a child would inherit that and never face a missing display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Waits up to 300000 ms, five minutes, so that a run that really builds or creates something
    // can end. Output and exit code are read only after this.
    EXPECT_TRUE(process.waitForFinished(300000)) << qPrintable(program) << " did not finish";
    // An exit code means nothing after a crash, so -1 takes its place and fails both the equality
    // checks and the greater-than-zero check below.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

struct Program {
    // Also the exact word the program must print before its version.
    const char* name;
    QString path;
    const char* subcommand; // a command to put --help after, or nullptr
};

const Program kPrograms[] = {
    {"kavro-host", QStringLiteral(KAVRO_HOST), nullptr},
    {"kavro-hostdb", QStringLiteral(KAVRO_HOSTDB), "create"},
    {"kavro-boleto", QStringLiteral(KAVRO_BOLETO), "pdf"},
    {"run.sh", QStringLiteral(KAVRO_RUN_SH), nullptr},
};

// Words that only an English text would hold.
const QRegularExpression kEnglish(QStringLiteral("\\b(Usage|usage|Unknown|unknown|option|Options|error|not found)\\b"));

// Runs each program once per case in a folder of its own. A program with a subcommand gets eight
// cases (three help, three version, one subcommand help, one unknown option) and the others seven,
// which makes 30 runs.
TEST(CommandLine, StandardOptionsAreAnsweredAlikeWithoutADisplayAndCreateNothing)
{
    struct Case {
        QStringList arguments;
        // A negative value means that any failing exit status will do; zero or more must match
        // exactly.
        int status;
        const char* expectedOut; // a regular expression the standard output must match
        // Asks for an exact comparison with name and version instead of a pattern.
        bool version = false;
    };
    const QString version = QStringLiteral(KAVRO_VERSION);
    for (const Program& program : kPrograms) {
        QList<Case> cases;
        // The pattern is anchored, so the help text must be the very first thing on standard
        // output.
        for (const char* help : {"--help", "-h", "--ajuda"})
            cases.append({{QString::fromLatin1(help)}, 0, "^Uso:"});
        for (const char* option : {"--version", "-v", "--versao"})
            cases.append({{QString::fromLatin1(option)}, 0, nullptr, true});
        if (program.subcommand)
            cases.append({{QString::fromLatin1(program.subcommand), QStringLiteral("--help")}, 0, "^Uso:"});
        // The programs need not agree on the exit status for an unknown option, only on failing.
        cases.append({{QStringLiteral("--opcao-que-nao-existe")}, -2, nullptr});

        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + " " + c.arguments.join(' ').toStdString());
            // A new folder for each case, so a file left behind points to the one run that made
            // it.
            TempDir folder;
            const Outcome run = runIn(pathOf(folder), program.path, c.arguments);
            if (c.status >= 0) {
                EXPECT_EQ(run.status, c.status) << qPrintable(run.err);
                EXPECT_TRUE(run.err.isEmpty()) << qPrintable(run.err);
            } else {
                // Greater than zero rules out success as well as the -1 of a crash.
                EXPECT_GT(run.status, 0);
                EXPECT_TRUE(run.out.isEmpty()) << qPrintable(run.out);
                EXPECT_TRUE(run.err.contains(QStringLiteral("opção desconhecida"), Qt::CaseInsensitive))
                    << qPrintable(run.err);
            }
            if (c.expectedOut) {
                EXPECT_TRUE(run.out.contains(QRegularExpression(QString::fromLatin1(c.expectedOut)))) << qPrintable(run.out);
            }
            if (c.version) {
                EXPECT_EQ(run.out, QString::fromLatin1(program.name) + u' ' + version + u'\n');
            }
            // Both streams are searched for whole words, so the Portuguese "erro" passes where
            // "error" would not.
            EXPECT_FALSE((run.out + run.err).contains(kEnglish)) << qPrintable(run.out + run.err);
            // Hidden files count too. The . and .. entries are left out, or the list would never
            // be empty.
            EXPECT_TRUE(QDir(pathOf(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
                << "files were left in the working folder";
        }
    }
}

TEST(CommandLine, AWordStartingWithADashIsAFolderOnlyAfterTheDoubleDash)
{
    TempDir folder;
    // Without the double dash the word is read as an option: the run ends with 2 and no folder of
    // that name appears.
    const Outcome refused = runIn(pathOf(folder), QStringLiteral(KAVRO_HOSTDB), {QStringLiteral("create"), QStringLiteral("-x")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("opção desconhecida: -x"))) << qPrintable(refused.err);
    EXPECT_FALSE(QDir(pathOf(folder)).exists(QStringLiteral("-x")));

    // The same word after the double dash names a folder. It is relative, so it lands in the
    // working folder runIn set, and kavro.db inside it proves that create did its work.
    const Outcome created =
        runIn(pathOf(folder), QStringLiteral(KAVRO_HOSTDB), {QStringLiteral("create"), QStringLiteral("--"), QStringLiteral("-x")});
    EXPECT_EQ(created.status, 0) << qPrintable(created.err);
    EXPECT_TRUE(QFileInfo::exists(QDir(pathOf(folder)).filePath(QStringLiteral("-x/kavro.db"))));
}

TEST(CommandLine, RunShWithoutADisplayStopsBeforeBuildingAndSaysWhatToDo)
{
    TempDir folder;
    // runIn removes both display variables, so run.sh meets a machine without a screen wherever
    // the test runs.
    const Outcome run = runIn(pathOf(folder), QStringLiteral(KAVRO_RUN_SH), {QStringLiteral("--modeless")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("tela gráfica"))) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("xvfb-run ./run.sh"))) << qPrintable(run.err);
    // Empty standard output is the sign that no install or build step was reached.
    EXPECT_TRUE(run.out.isEmpty()) << "it went on to install or build: " << qPrintable(run.out);
}

TEST(CommandLine, RunShTakesItsOptionsInAnyOrder)
{
    // --server after another option is still run.sh's own: its missing value is found by run.sh
    // before anything is built.
    TempDir folder;
    const Outcome run =
        runIn(pathOf(folder), QStringLiteral(KAVRO_RUN_SH), {QStringLiteral("--modeless"), QStringLiteral("--server")});
    // There is no display here either, yet the status is 2 and not the 1 of the test above: the
    // options are checked before the display is.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("falta a cadeia de conexão depois de --server"))) << qPrintable(run.err);
}

// Reads a setting straight from the SQLite file, so the checks do not rely on the tool under test.
// A missing row gives <ausente>, which keeps it apart from a setting stored with an empty value.
QString hostSetting(const QString& dir, const char* name)
{
    sqlite3* db = nullptr;
    // Opened read-only, so a missing file is an error and is not created by the look.
    EXPECT_EQ(sqlite3_open_v2(QDir(dir).filePath(QStringLiteral("kavro.db")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select value from main.host_setting where name = ?1", -1, &statement, nullptr);
    // SQLITE_STATIC makes no copy: name must stay valid until the statement is finalized, which
    // happens before this function returns.
    sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
    QString value = QStringLiteral("<ausente>");
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

TEST(CommandLine, SetRefusesWhatNoSettingTakesAndKeepsTheOldValue)
{
    TempDir folder;
    const QString dir = QDir(pathOf(folder)).filePath(QStringLiteral("host"));
    ASSERT_EQ(runIn(pathOf(folder), QStringLiteral(KAVRO_HOSTDB), {QStringLiteral("create"), dir}).status, 0);
    // The old value that each refusal must leave alone: minus three hours in seconds. It starts
    // with a dash and is still taken as a value, not as an option.
    ASSERT_EQ(runIn(pathOf(folder), QStringLiteral(KAVRO_HOSTDB),
                    {QStringLiteral("set"), dir, QStringLiteral("clock_offset_seconds"), QStringLiteral("-10800")})
                  .status,
              0);

    struct Refusal {
        const char* name;
        const char* value;
        const char* named; // what the message must name
    };
    // Four offsets that are not a plain whole number in range (99999999999 is far above the 32-bit
    // limit of 2147483647), four clock values, among them a day that does not exist, a date
    // without a time and hour 24, and one unknown name. The quotes in the expected text show that
    // the value is repeated as given, trailing space included.
    const Refusal refusals[] = {
        {"clock_offset_seconds", "abc", "clock_offset_seconds: \"abc\""},
        {"clock_offset_seconds", "1.5", "clock_offset_seconds: \"1.5\""},
        {"clock_offset_seconds", "99999999999", "clock_offset_seconds: \"99999999999\""},
        {"clock_offset_seconds", "10800 ", "clock_offset_seconds: \"10800 \""},
        {"clock_fixed", "2026-02-30 10:00:00", "clock_fixed: \"2026-02-30 10:00:00\""},
        {"clock_fixed", "2026-12-18", "clock_fixed: \"2026-12-18\""},
        {"clock_fixed", "2026-12-18 24:00:00", "clock_fixed: \"2026-12-18 24:00:00\""},
        {"clock_fixed", "1899-12-30 00:00:00", "clock_fixed: \"1899-12-30 00:00:00\""},
        {"relogio", "1", "Configuração desconhecida: \"relogio\""},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(std::string(refusal.name) + "=" + refusal.value);
        const Outcome run = runIn(pathOf(folder), QStringLiteral(KAVRO_HOSTDB),
                              {QStringLiteral("set"), dir, QString::fromLatin1(refusal.name), QString::fromLatin1(refusal.value)});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(refusal.named))) << qPrintable(run.err);
        // Both settings are read after each refusal, so a value written before the check, or under
        // the other name, would show.
        EXPECT_EQ(hostSetting(dir, "clock_offset_seconds"), QStringLiteral("-10800"));
        EXPECT_EQ(hostSetting(dir, "clock_fixed"), QStringLiteral("<ausente>"));
    }

    // Names are taken in any case; an empty value removes the setting.
    EXPECT_EQ(runIn(pathOf(folder), QStringLiteral(KAVRO_HOSTDB),
                    {QStringLiteral("set"), dir, QStringLiteral("CLOCK_FIXED"), QStringLiteral("2026-12-18 09:30:00")})
                  .status,
              0);
    // Set as CLOCK_FIXED and read back under the lower-case name.
    EXPECT_EQ(hostSetting(dir, "clock_fixed"), QStringLiteral("2026-12-18 09:30:00"));
    // QString() still reaches the program as an empty argument, so set receives a value, and that
    // value is empty.
    EXPECT_EQ(runIn(pathOf(folder), QStringLiteral(KAVRO_HOSTDB),
                    {QStringLiteral("set"), dir, QStringLiteral("clock_fixed"), QString()})
                  .status,
              0);
    // The row itself is gone; a value merely emptied would read as "".
    EXPECT_EQ(hostSetting(dir, "clock_fixed"), QStringLiteral("<ausente>"));
}

TEST(CommandLine, APictureRunThatCannotOpenTheScreenFailsAndSaysWhy)
{
    TempDir folder;
    const QString dir = QDir(pathOf(folder)).filePath(QStringLiteral("host"));
    ASSERT_EQ(runIn(pathOf(folder), QStringLiteral(KAVRO_HOSTDB), {QStringLiteral("create"), dir}).status, 0);
    // A value written behind the tool's back, as an older tool let through.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dir).filePath(QStringLiteral("kavro.db")).toUtf8().constData(), &db), SQLITE_OK);
    // Written directly because set refuses abc, as the test above shows.
    ASSERT_EQ(sqlite3_exec(db, "insert into main.host_setting (name, value) values ('clock_offset_seconds', 'abc')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the host starts, so this process holds nothing open on the file.
    sqlite3_close(db);

    const QString shots = QDir(pathOf(folder)).filePath(QStringLiteral("shots"));
    const Outcome run = runIn(pathOf(folder), QStringLiteral(KAVRO_HOST),
                          {QStringLiteral("--db"), dir, QStringLiteral("--screenshot"), shots});
    // Exactly 1: the host must end in an orderly way, as a crash would give -1.
    EXPECT_EQ(run.status, 1);
    // The message has to name the setting at fault as well as say, in the next check, that the
    // screen did not open.
    EXPECT_TRUE(run.err.contains(QStringLiteral("clock_offset_seconds"))) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("a tela de expedição não abriu"))) << qPrintable(run.err);
}

} // namespace
