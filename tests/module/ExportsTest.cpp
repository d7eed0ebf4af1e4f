// The module as a host meets it: the built shared library loaded at run time, its three exports
// called in their order, and the host's connection still the host's afterwards.

#include "support/TopLevel.h"
#include "support/TempDir.h"

#include "host/HostSession.h"
#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kavro;

namespace {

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
    hostdb::CreateOptions options;
    options.demo = true;
    options.userPassword = "senha-do-host";
    options.rolePassword = "PAPEL0123456789";
    hostdb::create(dir / "host", options);
    qputenv("KAVRO_SETTINGS_FILE", QByteArray::fromStdString((dir / "host" / "kavro.ini").string()));

    host::HostSession session(dir / "host");
    session.writeHandover(3, 2);
    {
        LoadedLibrary module(QStringLiteral(KAVRO_MODULE_PATH));
        ASSERT_NE(test::topLevel("F_Erro"), nullptr) << "the library creates its forms when it loads";
        module.function<KavroDBSyncFn>("DBSync")(nullptr, session.handle(), nullptr);
        EXPECT_EQ(count(session.connection(), "select count(*) from kavro.kavro_session"), 0);

        module.function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido")(nullptr, 0);
        QWidget* screen = test::topLevel("F_ImportaExpedicaoPedido");
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_EQ(screen->windowTitle(), QStringLiteral("Importar Expedição "));

        module.function<KavroLibExitFn>("LibExit")();
        EXPECT_EQ(test::topLevel("F_Erro"), nullptr);
        EXPECT_NE(test::topLevel("F_ImportaExpedicaoPedido"), nullptr) << "a modeless screen lives until unload";
        module.unload();
    }
    qunsetenv("KAVRO_SETTINGS_FILE");
    EXPECT_EQ(test::topLevel("F_ImportaExpedicaoPedido"), nullptr);
    EXPECT_EQ(count(session.connection(), "select count(*) from kavro_fis.empresa"), 2);
}

TEST(Exports, DBSyncReportsAnInvalidHandleToTheHost)
{
    LoadedLibrary module(QStringLiteral(KAVRO_MODULE_PATH));
    const KavroDbHandle wrong{0, KAVRO_DB_DRIVER_SQLITE, nullptr};
    try {
        module.function<KavroDBSyncFn>("DBSync")(nullptr, const_cast<KavroDbHandle*>(&wrong), nullptr);
        FAIL() << "an invalid handle must be refused";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Handle de banco de dados inválido"))) << e.what();
    }
    module.function<KavroLibExitFn>("LibExit")();
}
