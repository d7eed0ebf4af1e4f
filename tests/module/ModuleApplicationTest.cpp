/*
 * Drives ModuleApplication directly, inside the test process, on a prepared host database. The
 * fixture constructs the application before each test; a test then writes hand-over rows if it
 * needs them, calls DBSync with the host's handle, opens screens, and judges the result by the
 * global object pointers, the database state and the dialogs a responder recorded. Clocks and
 * responders have to be in place before the call they affect. The last two tests do without the
 * application and exercise the exception dispatch alone, whose handler is shared by the whole
 * process and is therefore cleared after use.
 */
#include "session/HostDbFixture.h"

#include "framework/errors/U_Erro.h"
#include "framework/lookup/C_PesquisaGlobal.h"
#include "framework/lookup/C_PesquisaGlobal2.h"
#include "framework/lookup/C_PesquisaGlobal5.h"
#include "framework/lookup/C_PesquisaGlobal5Report.h"
#include "module/ModuleApplication.h"
#include "platform/core/Clock.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/ComponentPack.h"
#include "platform/ui/ExceptionDispatch.h"
#include "screens/shipping_import/U_ImportaExpedicaoPedido.h"
#include "session/SessionQueries.h"
#include "session/U_Datamodule_Library.h"

#include <QPushButton>

using namespace kavro;
using module::ModuleApplication;

namespace {

class ModuleTest : public test::HostDbFixture {
protected:
    void SetUp() override
    {
        HostDbFixture::SetUp();
        // the host database's settings, as the module's own file beside the library
        std::filesystem::copy_file(hostDb->settingsFile(), dir.path() / "kavro_expedicao.ini");
        // With the variable gone, the file just copied into the module's directory is the one that
        // counts. Both steps come before the constructor, which receives that directory.
        qunsetenv("KAVRO_SETTINGS_FILE");
        app = std::make_unique<ModuleApplication>(QString::fromStdString(dir.path().string()));
    }

    void TearDown() override
    {
        app.reset();
        // An empty function drops the clock a test installed, which would otherwise stay in force
        // for the tests that follow.
        setLocalClock({});
    }

    // Writes the rows DBSync reads. Without a language its row is left out altogether, so the last
    // arguments run 1, 2, 4.
    void handOver(const char* language = nullptr)
    {
        addSessionRow("*BDE*SERVER NAME", moduleSettings().value("SERVER NAME").toStdString(), 1);
        addSessionRow("*BDE*USER NAME", "KAVRO", 2);
        if (language)
            addSessionRow("*BDE*LANGUAGE", language, 3);
        addSessionRow("*BDE*DEFAULT COMPANY", "2", 4);
    }

    std::unique_ptr<ModuleApplication> app;
};

} // namespace

TEST_F(ModuleTest, LoadCreatesTheLongLivedObjectsHiddenAndLibExitDestroysThemInCreationOrder)
{
    ASSERT_TRUE(lookup::F_PesquisaGlobal && lookup::F_PesquisaGlobal2 && lookup::F_PesquisaGlobal5
                && lookup::F_PesquisaGlobal5Report && errors::F_Erro && session::DataModule_Library);
    // Listed in the expected creation order, which is also the order the destruction is compared
    // with below.
    const std::vector<QObject*> objects{lookup::F_PesquisaGlobal, lookup::F_PesquisaGlobal2, lookup::F_PesquisaGlobal5,
                                        lookup::F_PesquisaGlobal5Report, errors::F_Erro, session::DataModule_Library};
    QStringList destroyed;
    for (QObject* object : objects) {
        // The data module is no widget, so the cast gives null and the visibility check passes it
        // by.
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            EXPECT_FALSE(widget->isVisible()) << object->objectName().toStdString();
        }
        // Copied now, so that the slot needs nothing from an object that is already being
        // destroyed.
        const QString name = object->objectName();
        QObject::connect(object, &QObject::destroyed, [&destroyed, name] { destroyed << name; });
    }
    EXPECT_TRUE(ui::ComponentPack::initialized());
    EXPECT_FALSE(session::DataModule_Library->Database1.connected());

    app->DBSync(&handle);
    app->LibExit();

    EXPECT_EQ(destroyed, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                      "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
    EXPECT_FALSE(lookup::F_PesquisaGlobal || lookup::F_PesquisaGlobal2 || lookup::F_PesquisaGlobal5
                 || lookup::F_PesquisaGlobal5Report || errors::F_Erro || session::DataModule_Library);
    EXPECT_FALSE(ui::ComponentPack::initialized());
    EXPECT_FALSE(ui::hasExceptionHandler());
    // the host's connection is still open and usable
    EXPECT_EQ(column("select count(*) from kavro_fis.empresa"), QStringList{"2"});
}

TEST_F(ModuleTest, DBSyncTakesOverTheHostsParametersAndChoosesTheLanguage)
{
    struct Case { const char* language; int expected; };
    // A missing language and the unreadable "abc" both fall back to 1. The rounds share one
    // application, so going from 3 to 2 also shows that a later DBSync replaces what an earlier
    // one set.
    for (const Case& c : {Case{nullptr, 1}, Case{"abc", 1}, Case{"3", 3}, Case{"2", 2}}) {
        // Needed in every round, because DBSync empties the table.
        handOver(c.language);
        app->DBSync(&handle);
        auto& database = session::DataModule_Library->Database1;
        EXPECT_EQ(session::DataModule_Library->siLangDispatcher_Main.activeLanguage(), c.expected);
        EXPECT_TRUE(database.attached());
        EXPECT_EQ(database.params().value("USER NAME"), "KAVRO");
        EXPECT_EQ(database.params().value("DEFAULT COMPANY"), "2");
        EXPECT_FALSE(database.params().find("NET PROTOCOL").has_value()); // the whole set was replaced
        EXPECT_EQ(column("select count(*) from kavro.kavro_session"), QStringList{"0"});
        EXPECT_TRUE(ui::hasExceptionHandler());
        EXPECT_NE(app->applicationWindow(), nullptr);
    }
}

TEST_F(ModuleTest, DBSyncRefusesAnInvalidHandleAndKeepsWhatItHadDone)
{
    // Driver and connection are the good ones, so the first field alone must cause the refusal.
    const KavroDbHandle wrong{0x12345678, KAVRO_DB_DRIVER_SQLITE, handle.connection};
    EXPECT_THROW(app->DBSync(nullptr), db::EDatabaseError);
    EXPECT_THROW(app->DBSync(&wrong), db::EDatabaseError);
    EXPECT_FALSE(session::DataModule_Library->Database1.connected());
    EXPECT_TRUE(ui::hasExceptionHandler()); // step 2 had run
    // A refusal leaves the application usable: the next call with a good handle attaches normally.
    app->DBSync(&handle);
    EXPECT_TRUE(session::DataModule_Library->Database1.attached());
}

TEST_F(ModuleTest, TheModalScreenOpensWithinThreeHoursInclusiveAndIsDestroyedAfterwards)
{
    hostDb->setHostSetting("clock_fixed", "2025-03-10 12:00:00");
    app->DBSync(&handle);
    struct Case { QTime local; bool opens; };
    // The server stands at 12:00:00. 09:00:00 and 15:00:00 are exactly three hours away and open
    // the screen; 08:59:59 and 15:00:01 are one second further and are refused.
    for (const Case& c : {Case{QTime(9, 0, 0), true}, Case{QTime(15, 0, 0), true}, Case{QTime(8, 59, 59), false},
                          Case{QTime(15, 0, 1), false}}) {
        setLocalClock([&] { return QDateTime(QDate(2025, 3, 10), c.local); });
        // A new responder each round, so its lists start empty and hold this call's dialogs alone.
        test::RecordingResponder responder;
        app->Ex_F_ImportaExpedicaoPedido(true);
        if (c.opens) {
            EXPECT_EQ(responder.modalRuns, QStringList{"F_ImportaExpedicaoPedido"}) << c.local.toString().toStdString();
            EXPECT_TRUE(responder.messages.isEmpty());
        } else {
            EXPECT_TRUE(responder.modalRuns.isEmpty()) << c.local.toString().toStdString();
            EXPECT_EQ(responder.messages, QStringList{"Data/hora do servidor é muito diferente do computador local."});
            ASSERT_EQ(responder.icons.size(), 1u);
            EXPECT_EQ(responder.icons[0], ui::MessageIcon::Warning);
        }
        EXPECT_TRUE(shipping::F_ImportaExpedicaoPedido.isNull());
    }
}

TEST_F(ModuleTest, ModelessScreensSkipTheClockCheckAndLiveUntilUnload)
{
    hostDb->setHostSetting("clock_fixed", "2025-03-10 12:00:00");
    // A full day ahead of the server, far beyond the three hours a modal screen tolerates, so the
    // absence of messages proves the check was skipped.
    setLocalClock([] { return QDateTime(QDate(2025, 3, 11), QTime(12, 0)); });
    app->DBSync(&handle);
    test::RecordingResponder responder;
    app->Ex_F_ImportaExpedicaoPedido(false);
    // The second call points the global at a new screen. This QPointer keeps track of the first
    // one and turns null when that is destroyed.
    QPointer<QWidget> first = shipping::F_ImportaExpedicaoPedido.data();
    app->Ex_F_ImportaExpedicaoPedido(false);
    QPointer<QWidget> second = shipping::F_ImportaExpedicaoPedido.data();
    EXPECT_TRUE(responder.messages.isEmpty());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    first->close();
    EXPECT_TRUE(first); // closing only hides it
    // No LibExit here: destroying the application must take both screens with it, including the
    // hidden one.
    app.reset();
    EXPECT_TRUE(first.isNull() && second.isNull());
}

TEST_F(ModuleTest, AScreenUsedBeforeDBSyncOpensAConnectionOfItsOwn)
{
    app->Ex_F_ImportaExpedicaoPedido(false);
    auto& database = session::DataModule_Library->Database1;
    EXPECT_TRUE(database.connected());
    // Connected but not attached tells the module's own connection from one borrowed through a
    // handle.
    EXPECT_FALSE(database.attached());
    EXPECT_EQ(session::ObterEmpresaAtual(), 1); // prepared by the module itself
}

TEST(ExceptionDispatch, AnExceptionEscapingAHandlerReachesTheInstalledHandlerButEAbortNever)
{
    QStringList seen;
    QObject* seenSender = nullptr;
    ui::setExceptionHandler([&](QObject* sender, const kavro::Exception& e) {
        seenSender = sender;
        seen << e.message();
    });
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, &button,
                     ui::guard(&button, [] { throw db::EDatabaseError("ORA-20001: falhou"); }));
    button.click();
    QPushButton silent;
    // EAbort ends the handler silently, so it adds nothing to the list compared below.
    QObject::connect(&silent, &QPushButton::clicked, &silent, ui::guard(&silent, [] { throw kavro::EAbort(); }));
    silent.click();
    QPushButton foreign;
    // This is not a kavro::Exception, yet the handler accepts nothing else: the guard has to pass
    // it on as one, keeping its text.
    QObject::connect(&foreign, &QPushButton::clicked, &foreign,
                     ui::guard(&foreign, [] { throw std::runtime_error("de fora"); }));
    foreign.click();
    // The handler refers to this test's local variables and must be gone before they are.
    ui::setExceptionHandler({});
    EXPECT_EQ(seen, (QStringList{"ORA-20001: falhou", "de fora"}));
    EXPECT_EQ(seenSender, &foreign);
}

TEST(ExceptionDispatch, AFailingHandlerStillShowsTheOriginalErrorAndItsOwnFailure)
{
    test::RecordingResponder responder;
    ui::setExceptionHandler([](QObject*, const kavro::Exception&) { throw db::EDatabaseError("no such function"); });
    ui::runGuarded(nullptr, [] { throw kavro::Exception("Atenção! Pedido não informado"); });
    ui::setExceptionHandler({});
    // One message box carries both texts, the original error and the handler's own failure, so
    // neither hides the other.
    ASSERT_EQ(responder.messages.size(), 1);
    EXPECT_TRUE(responder.messages[0].contains("Atenção! Pedido não informado"));
    EXPECT_TRUE(responder.messages[0].contains("no such function"));
}
