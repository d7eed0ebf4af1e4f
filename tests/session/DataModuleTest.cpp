/*
 * Runs the data module against a demo host database and checks the statements it sends, the
 * session it ends up with and how it treats its settings and translation files. The session
 * functions take no connection: they reach the living module's Database1 by its registered name,
 * so a test keeps the module alive while calling them. The connection opens at the first query,
 * not at construction, so parameters, an attached handle or a monitor can still be put in place,
 * and errors in the settings surface there. The monitor set by create collects the statement texts
 * in sent.
 */
#include "HostDbFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionDispatch.h"
#include "platform/ui/PackTexts.h"
#include "session/SessionQueries.h"
#include "session/U_Datamodule_Library.h"

#include <QFile>
#include <QRegularExpression>
#include <dlfcn.h>
#include <sqlite3.h>

using namespace kavro;
using session::TDataModule_Library;

namespace {

class DataModuleBase : public test::HostDbFixture {
protected:
    session::ModuleSettings settings(const std::string& rolePassword = test::kRolePassword) const
    {
        db::ParamList values = moduleSettings();
        values.setValue("ROLE PASSWORD", QString::fromStdString(rolePassword));
        return session::ModuleSettings(values);
    }

    // The monitor is in place before the first query connects, so the preparation statements are
    // recorded too. It writes into this fixture, which must outlive the module.
    std::unique_ptr<TDataModule_Library> create(const std::string& rolePassword = test::kRolePassword)
    {
        auto module = std::make_unique<TDataModule_Library>(settings(rolePassword), dir.path().string().c_str());
        module->Database1.statementMonitor = [this](const QString& text) { sent << text; };
        return module;
    }

    int currentCompany()
    {
        db::Query query(QStringLiteral("data_base"));
        query.setSql({QString::fromStdString(hostDb->call("kavro.pkg_kavro.get_empresa")) + " e"});
        query.open();
        return query.fieldByName("e").asInteger();
    }

    // The statement each dialect sends, as the statement monitor sees it.
    QString sentFor(const char* embedded, const char* server) const
    {
        return QString::fromUtf8(onServer() ? server : embedded);
    }

    QStringList sent;
};

// What the data module does on the database, on each backend.
class DataModule : public test::OnEachBackend<DataModuleBase> {};
// What it does with the files beside the host and the library.
class DataModuleFiles : public DataModuleBase {};

void writeFile(const std::filesystem::path& path, const QByteArray& content)
{
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

KAVRO_ON_EACH_BACKEND(DataModule);

TEST_P(DataModule, AConnectionOfItsOwnIsPreparedWithRoleLanguageAndCompanyInOrder)
{
    auto module = create();
    // This first query opens the connection, so the three preparation statements come before its
    // own. Company 1 is the default.
    EXPECT_EQ(session::ObterEmpresaAtual(), 1);
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent.mid(0, 3),
              (QStringList{sentFor("select \"KAVRO.SET_ROLE\"(:role_name, :role_password)",
                                   "select kavro.set_role(:role_name, :role_password)"),
                           sentFor("select \"KAVRO.SET_NLS_PARAMETERS\"()", "select kavro.set_nls_parameters()"),
                           sentFor("select \"KAVRO.PKG_KAVRO.SET_EMPRESA\"(:empresa)",
                                   "select kavro.\"pkg_kavro.set_empresa\"(:empresa)")}));
    // Reads the role back from the session, since the statement text alone does not show that it
    // took effect.
    db::Query roles(QStringLiteral("Data_Base"));
    roles.setSql({"select role from kavro.session_roles"});
    roles.open();
    EXPECT_EQ(roles.fieldByName("role").asString(), "KAVRO_USER");
}

TEST_P(DataModule, DefaultCompanyComesFromTheParametersOrIsOne)
{
    struct Case { const char* line; int company; };
    // No entry and the non-numeric abc both give company 1; the lower-case line shows that names
    // match regardless of case.
    for (const Case& c : {Case{nullptr, 1}, Case{"DEFAULT COMPANY=abc", 1}, Case{"DEFAULT COMPANY=2", 2},
                          Case{"default company=3", 3}}) {
        auto module = create();
        db::ParamList params = TDataModule_Library::defaultParams(settings());
        // The defaults already carry DEFAULT COMPANY=1, so the pattern drops that line before the
        // case's own goes in; for the first case none is left.
        QStringList lines = params.lines().filter(QRegularExpression("^(?!DEFAULT COMPANY)"));
        if (c.line)
            lines.prepend(QString::fromLatin1(c.line));
        // Has to come before the query in currentCompany, which connects and applies the company.
        // A new module each round gives a new connection.
        module->Database1.setParams(db::ParamList(lines));
        EXPECT_EQ(currentCompany(), c.company) << (c.line ? c.line : "(none)");
    }
}

TEST_P(DataModule, AWrongRolePasswordIsRefusedAndNothingElseIsSent)
{
    auto module = create("SENHAERRADA");
    try {
        // The role is the first statement, so its refusal stops the language and company from
        // being sent, and the connection is closed rather than left half prepared.
        session::ObterEmpresaAtual();
        FAIL() << "the role must be refused";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-01979")) << e.what();
    }
    EXPECT_EQ(sent.size(), 1);
    EXPECT_FALSE(module->Database1.connected());
}

TEST_P(DataModule, AttachingTheHostsHandleSendsNothing)
{
    auto module = create();
    // The host's handle is already logged in, so role, language and company are not sent again.
    // Comparing the whole list below proves that the query is the only statement.
    module->Database1.attach(&handle);
    EXPECT_EQ(session::ObterEmpresaAtual(), 0); // the host's session, as the host left it
    EXPECT_EQ(sent, QStringList{sentFor("select \"KAVRO.PKG_KAVRO.Get_Empresa\"() EMPRESA from dual",
                                        "select kavro.\"pkg_kavro.get_empresa\"() EMPRESA")});
}

TEST_P(DataModule, SetEmpresaSendsTheBlockWithItsCompany)
{
    auto module = create();
    module->Database1.attach(&handle);
    module->SetEmpresa(3);
    // Checked before ObterEmpresaAtual, which adds a statement of its own. The 3 travels as a
    // parameter and is confirmed by reading the company back.
    EXPECT_EQ(sent.last(), sentFor("select \"KAVRO.PKG_KAVRO.SET_EMPRESA\"(:empresa)", "select kavro.\"pkg_kavro.set_empresa\"(:empresa)"));
    EXPECT_EQ(session::ObterEmpresaAtual(), 3);
}

TEST_P(DataModule, DefaultParametersHoldTheTableAndTheSettings)
{
    const auto params = TDataModule_Library::defaultParams(settings());
    EXPECT_EQ(params.value("SQLPASSTHRU MODE"), "SHARED AUTOCOMMIT");
    EXPECT_EQ(params.value("ENABLE BCD"), "FALSE");
    EXPECT_EQ(params.value("MAX ROWS"), "-1");
    EXPECT_EQ(params.value("SCHEMA CACHE DIR"), "");
    EXPECT_EQ(params.value("DEFAULT COMPANY"), "1");
    EXPECT_EQ(params.value("SERVER NAME"), moduleSettings().value("SERVER NAME"));
    EXPECT_EQ(params.lines().size(), 21);
}

TEST_F(DataModuleFiles, TheLocalizerFollowsTheFileBesideTheHost)
{
    using ui::PackText;
    using ui::PackTexts;
    const auto file = dir.path() / "traducaodevexpress.ini";
    {
        // The file is read when a module is created, so each block makes a new one after the file
        // has changed. Without a file the built-in texts stay.
        auto module = create();
        EXPECT_FALSE(module->cxLocalizer.active());
        EXPECT_EQ(PackTexts::text(PackText::MemoUndo), "&Undo");
    }
    writeFile(file, "[English]\nMemoUndo=&Undo!\n[Português (Brasil)]\nMemoUndo=&Desfazer\n[Español]\nMemoUndo=&Deshacer\n");
    {
        auto module = create();
        EXPECT_TRUE(module->cxLocalizer.active());
        // Sections count from 0 in file order: English 0, Português (Brasil) 1, Español 2.
        EXPECT_EQ(module->cxLocalizer.languageIndex(), 1);
        EXPECT_EQ(PackTexts::text(PackText::MemoUndo), "&Desfazer");
        // PackTexts is shared by the whole process, so the translation is switched off before the
        // next block.
        module->cxLocalizer.setActive(false);
    }
    writeFile(file, "; só um idioma\n[Português (Brasil)]\nMemoUndo=&Desfazer\nMemoCopy=&Copiar\n");
    {
        auto module = create();
        // Alone in the file the same section has index 0, so it is found by name and not by
        // position.
        EXPECT_EQ(module->cxLocalizer.languageIndex(), 0);
        EXPECT_EQ(PackTexts::text(PackText::MemoCopy), "&Copiar");
        module->cxLocalizer.setActive(false);
    }
    writeFile(file, "; nenhum idioma\n");
    {
        auto module = create();
        EXPECT_EQ(PackTexts::text(PackText::MemoUndo), "&Undo");
    }
}

TEST_F(DataModuleFiles, AnUnreadableLocalizationFileIsReportedAndTheModuleStillCreated)
{
    // Has to exist before create, because the message appears during construction.
    test::RecordingResponder responder;
    std::filesystem::create_directory(dir.path() / "traducaodevexpress.ini"); // exists, cannot be read as a file
    auto module = create();
    EXPECT_FALSE(module->cxLocalizer.active());
    ASSERT_EQ(responder.messages.size(), 1);
    EXPECT_TRUE(responder.messages[0].contains("traducaodevexpress.ini")) << responder.messages[0].toStdString();
    EXPECT_EQ(session::ObterEmpresaAtual(), 1);
}

TEST(ModuleSettings, FileBesideTheLibraryWithEnvironmentOverrides)
{
    test::TempDir dir;
    writeFile(dir / "kavro_expedicao.ini", "ROLE NAME=KAVRO_USER\nROLE PASSWORD=DOARQUIVO\nSERVER NAME=/srv/kavro\n");
    // A value in the runner's environment could lead load to another file.
    qunsetenv("KAVRO_SETTINGS_FILE");
    qputenv("KAVRO_ROLE_PASSWORD", "DOAMBIENTE");
    const auto settings = session::ModuleSettings::load(QString::fromStdString(dir.path().string()));
    // Removed at once because the environment belongs to the whole process; the checks below still
    // see the value, so load has taken it in.
    qunsetenv("KAVRO_ROLE_PASSWORD");
    EXPECT_EQ(settings.value("ROLE NAME"), "KAVRO_USER");
    EXPECT_EQ(settings.value("ROLE PASSWORD"), "DOAMBIENTE");
    EXPECT_EQ(settings.value("SERVER NAME"), "/srv/kavro");
    EXPECT_EQ(settings.value("PASSWORD"), "");
}

TEST_F(DataModuleFiles, ASettingsFileThatCannotServeIsNamedWithWhatIsWrongWhenTheModuleNeedsIt)
{
    const auto settingsFile = dir.path() / "kavro_expedicao.ini";
    const QString named = QString::fromStdString(settingsFile.string());
    struct Case { std::function<void()> make; QString message; };
    const Case cases[] = {
        {[&] { std::filesystem::create_directory(settingsFile); },
         "O arquivo de configuração do módulo \"" + named + "\" é uma pasta, não um arquivo."},
        {[&] { writeFile(settingsFile, QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10)); },
         "O arquivo de configuração do módulo \"" + named + "\" não é um arquivo de texto."},
        {[&] { writeFile(settingsFile, "# o servidor\nSERVER NAME=/srv/kavro.db\nUSER NAME KAVRO\n"); },
         "O arquivo de configuração do módulo \"" + named + "\" não é um arquivo de configuração: a linha 3 não tem a forma NOME=valor."},
        {[&] { writeFile(settingsFile, "USER NAME=KAVRO\n"); },
         "Servidor do banco de dados não configurado: informe SERVER NAME em \"" + named + "\" (ou em KAVRO_SERVER_NAME)."},
        {[&] { writeFile(settingsFile, "SERVER NAME=" + moduleSettings().value("SERVER NAME").toUtf8() + "\n"); },
         "Extensão do banco de dados do host não configurada: informe HOST EXTENSION em \"" + named
             + "\" (ou em KAVRO_HOST_EXTENSION)."},
        {[&] { writeFile(settingsFile, "DRIVER NAME=ORACLE\nSERVER NAME=KAVRO\n"); },
         "Configuração DRIVER NAME inválida em \"" + named + "\": \"ORACLE\" (use SQLITE ou POSTGRESQL)."},
    };
    qunsetenv("KAVRO_SETTINGS_FILE");
    for (const Case& c : cases) {
        // remove_all also clears the folder left by the first case, and does nothing when the path
        // is absent.
        std::filesystem::remove_all(settingsFile);
        c.make();
        // Outside the try block: loading and construction accept a bad file, and the error comes
        // at the first query.
        TDataModule_Library module(session::ModuleSettings::load(QString::fromStdString(dir.path().string())),
                                   QString::fromStdString(dir.path().string()));
        try {
            session::ObterEmpresaAtual();
            ADD_FAILURE() << "opened with " << c.message.toStdString();
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_P(DataModule, AConnectionOfItsOwnReportsTheHostDatabasesOwnRefusalWithoutThePassword)
{
    db::ParamList values = moduleSettings();
    values.setValue("PASSWORD", "senha-errada-4711");
    TDataModule_Library module(session::ModuleSettings(values), QString::fromStdString(dir.path().string()));
    try {
        session::ObterEmpresaAtual();
        FAIL() << "a wrong password must be refused";
    } catch (const db::EDatabaseError& e) {
        if (onServer()) {
            EXPECT_TRUE(e.message().startsWith("Não foi possível conectar ao servidor de banco de dados: ")) << e.what();
            EXPECT_TRUE(e.message().contains("password authentication failed for user \"" + values.value("USER NAME") + "\""))
                << e.what();
        } else {
            EXPECT_EQ(e.message(), "ORA-01017: invalid username/password; logon denied");
        }
        EXPECT_FALSE(e.message().contains("senha-errada-4711")) << e.what();
    }
    EXPECT_FALSE(module.Database1.connected());
}

// HOST EXTENSION naming a file that is not the host database's extension: the message names the
// setting, its file and the file it points at, as given (no suffix the loader added), and says
// what was expected.
TEST_F(DataModuleFiles, AHostExtensionThatIsNotTheExtensionIsNamedWithTheSettingAndWhatWasExpected)
{
    const auto settingsFile = dir.path() / "kavro_expedicao.ini";
    const QString named = QString::fromStdString(settingsFile.string());
    Dl_info sqliteLibrary{};
    // Finds the file that holds SQLite's own code: a real library that is not the extension, as
    // opposed to the settings file, which is no library at all.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &sqliteLibrary), 0);
    const QString otherLibrary = QString::fromUtf8(sqliteLibrary.dli_fname);
    const QString expected = "informe o arquivo da extensão do banco de dados do host (kavro_hostdb_sqlite.so, o que "
                             "kavro-hostdb create grava em kavro.ini)";
    struct Case { QString extension; QString message; };
    const Case cases[] = {
        {named, "HOST EXTENSION em \"" + named + "\" aponta para \"" + named + "\", que não é uma biblioteca: " + expected
                    + "."},
        {otherLibrary, "HOST EXTENSION em \"" + named + "\" aponta para \"" + otherLibrary
                           + "\", que não é a extensão do banco de dados do host: " + expected + " ("},
    };
    qunsetenv("KAVRO_SETTINGS_FILE");
    qunsetenv("KAVRO_HOST_EXTENSION");
    for (const Case& c : cases) {
        db::ParamList values = moduleSettings();
        // The other settings stay valid, so the extension is what stops the connection.
        values.setValue("HOST EXTENSION", c.extension);
        writeFile(settingsFile, values.text().toUtf8());
        TDataModule_Library module(session::ModuleSettings::load(QString::fromStdString(dir.path().string())),
                                   QString::fromStdString(dir.path().string()));
        try {
            session::ObterEmpresaAtual();
            ADD_FAILURE() << "opened with " << c.extension.toStdString();
        } catch (const db::EDatabaseError& e) {
            // Only the start is compared, since the second message goes on with details in
            // parentheses that are not fixed here.
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(c.extension + ".so")) << e.message().toStdString();
        }
    }
}
