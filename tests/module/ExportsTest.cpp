// The module as a host meets it: the built shared library loaded at run time, its three exports
// called in their order, and the host's connection still the host's afterwards.

#include "support/ModalAnswerer.h"
#include "support/NewHostDatabase.h"
#include "support/TempDir.h"
#include "support/TopLevel.h"

#include "host/HostSession.h"
#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

using namespace kavro;

namespace {

// Gives the first column of the first row, or -1 when no row comes back. A statement that fails to
// prepare leaves stmt null, which sqlite3_step refuses, so a missing table also gives -1 and
// cannot pass for an empty one, which counts 0.
long long count(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    const long long value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
}

} // namespace

TEST(Exports, LoadSyncShowModelessExitAndUnload)
{
    test::TempDir dir;
    test::newHostDatabase(dir / "host", "senha-do-host");
    // Set before the session and the library exist, and unset at the end because the environment
    // belongs to the whole test process.
    qputenv("KAVRO_SETTINGS_FILE", QByteArray::fromStdString((dir / "host" / "kavro.ini").string()));

    host::HostSession session(dir / "host");
    session.writeHandover(3, 2);
    {
        // The inner scope ends before the session does, so the checks after it run with the module
        // unloaded and the host's connection still open.
        LoadedLibrary module(QStringLiteral(KAVRO_MODULE_PATH));
        ASSERT_NE(test::topLevel("F_Erro"), nullptr) << "the library creates its forms when it loads";
        module.function<KavroDBSyncFn>("DBSync")(nullptr, session.handle(), nullptr);
        // DBSync consumes the hand-over rows: 0 means the table is there and empty, where -1 would
        // mean the query failed.
        EXPECT_EQ(count(session.connection(), "select count(*) from kavro.kavro_session"), 0);

        module.function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido")(nullptr, 0);
        QWidget* screen = test::topLevel("F_ImportaExpedicaoPedido");
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isVisible());
        // the host handed over language 3: the screen reads English
        EXPECT_EQ(screen->windowTitle(), QStringLiteral("Import Shipment "));

        module.function<KavroLibExitFn>("LibExit")();
        EXPECT_EQ(test::topLevel("F_Erro"), nullptr);
        EXPECT_NE(test::topLevel("F_ImportaExpedicaoPedido"), nullptr) << "a modeless screen lives until unload";
        module.unload();
    }
    qunsetenv("KAVRO_SETTINGS_FILE");
    EXPECT_EQ(test::topLevel("F_ImportaExpedicaoPedido"), nullptr);
    EXPECT_EQ(count(session.connection(), "select count(*) from kavro_fis.empresa"), 2);
}

// Standard error, read back: the module reports there what fails inside an export.
class StandardError {
public:
    StandardError() : file_(std::tmpfile())
    {
        // Flushed before descriptor 2 is redirected, so text buffered earlier goes to the real
        // standard error and not into the file.
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    ~StandardError()
    {
        // Flushed while descriptor 2 still leads to the file; after the dup2 below, leftover text
        // would come out on the real standard error.
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::fclose(file_);
    }
    QString text() const
    {
        std::fflush(stderr);
        QFile read;
        read.open(fileno(file_), QIODevice::ReadOnly);
        // The descriptor shares its offset with descriptor 2. Rewinding reaches the first byte
        // written, and reading to the end puts the offset back where the next write must go.
        read.seek(0);
        return QString::fromUtf8(read.readAll());
    }

private:
    std::FILE* file_;
    int saved_ = -1;
};

// Loads the module on a fresh host database for each test. The session is created before the
// module and outlives it, since the module works on the session's connection.
class ExportsOnAHostDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        test::newHostDatabase(dir / "host", "senha-do-host");
        session = std::make_unique<host::HostSession>(dir / "host");
        module = std::make_unique<LoadedLibrary>(QStringLiteral(KAVRO_MODULE_PATH));
    }
    void TearDown() override
    {
        // A test that has already called LibExit and unloaded the module empties this pointer; a
        // second LibExit would open a message box with nobody to answer it.
        if (module)
            module->function<KavroLibExitFn>("LibExit")();
        module.reset();
    }
    void dbSync() { module->function<KavroDBSyncFn>("DBSync")(nullptr, session->handle(), nullptr); }
    void showScreen(bool modal) { module->function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido")(nullptr, modal); }

    test::TempDir dir;
    std::unique_ptr<host::HostSession> session;
    std::unique_ptr<LoadedLibrary> module;
};

TEST_F(ExportsOnAHostDatabase, AFailureIsShownInTheErrorWindowEvenWhenTheDatabaseIsTooBusyToWordIt)
{
    dbSync();
    sqlite3_busy_timeout(session->connection(), 200); // the host's choice: the module borrows its connection
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "host" / "kavro.db").c_str(), &other), SQLITE_OK);
    // The lock is held by a second connection, so the module's reads on the borrowed one fail once
    // the 200 ms wait is over.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);

    const QString busy = QStringLiteral("O banco de dados está em uso por outra estação de trabalho. Tente novamente.");
    // Must exist before the call, because a modal window holds showScreen until it is answered.
    test::ModalAnswerer answers;
    StandardError standardError;
    showScreen(true); // the server's clock cannot be read, nor the wording of the error
    EXPECT_EQ(answers.windows, QStringList{"F_Erro"});
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].endsWith(busy)) << answers.texts[0].toStdString();
    // Compared whole, so the failure must be reported exactly once, prefixed with the module and
    // the export.
    EXPECT_EQ(standardError.text(), "kavro_expedicao: Ex_F_ImportaExpedicaoPedido: " + busy + "\n");
    EXPECT_EQ(test::topLevel("F_ImportaExpedicaoPedido"), nullptr) << "the modal screen is destroyed";

    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(ExportsOnAHostDatabase, EveryCallAfterLibExitIsAClearErrorInAPlainMessageBox)
{
    dbSync();
    module->function<KavroLibExitFn>("LibExit")();
    test::ModalAnswerer answers;
    StandardError standardError;
    dbSync();
    showScreen(false);
    module->function<KavroLibExitFn>("LibExit")();
    const QString afterExit = QStringLiteral(" chamado depois de LibExit: o módulo já foi finalizado e só volta a "
                                             "funcionar depois de descarregado e carregado de novo.");
    EXPECT_EQ(answers.texts, (QStringList{"DBSync" + afterExit, "Ex_F_ImportaExpedicaoPedido" + afterExit,
                                          "LibExit" + afterExit}));
    EXPECT_EQ(answers.windows, (QStringList{"", "", ""})) << "message boxes, not the destroyed error window";
    // Three reports are in the text by now, and the first is checked. DBSync appears twice: once
    // as the export's prefix, once as the start of the message itself.
    EXPECT_TRUE(standardError.text().startsWith("kavro_expedicao: DBSync: DBSync" + afterExit));
    module->unload();
    // Leaves the pointer null so that TearDown does not call LibExit again.
    module.reset();
    EXPECT_EQ(count(session->connection(), "select count(*) from kavro_fis.empresa"), 2);
}
