// The module as the ERP uses it: loaded from its shared library, handed the host's connection,
// its screen driven through its widgets, and the result read back on the host's own connection.

#include "support/ModalAnswerer.h"
#include "support/TempDir.h"
#include "support/TopLevel.h"

#include "host/HostSession.h"
#include "hostdb/HostDatabase.h"
#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

using namespace kavro;

namespace {

class ShippingEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        createHostDatabase();
        openHostAndScreen();
    }
    void createHostDatabase()
    {
        hostdb::CreateOptions options;
        options.demo = true;
        options.userPassword = "senha-do-usuario";
        options.rolePassword = "PAPELDOMODULO0123456789ABCDE";
        hostdb::create(dir.path() / "host", options);
    }
    void openHostAndScreen()
    {
        qputenv("KAVRO_SETTINGS_FILE", QByteArray::fromStdString((dir.path() / "host" / "kavro.ini").string()));
        host = std::make_unique<host::HostSession>(dir.path() / "host");
        module = std::make_unique<LoadedLibrary>(QStringLiteral(KAVRO_MODULE_PATH));
        host->writeHandover(1, 1);
        module->function<KavroDBSyncFn>("DBSync")(nullptr, host->handle(), nullptr);
        module->function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido")(nullptr, 0);
        screen = test::topLevel("F_ImportaExpedicaoPedido", true);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override
    {
        if (module) {
            module->function<KavroLibExitFn>("LibExit")();
            module.reset();
        }
        host.reset();
    }

    QString one(const char* sql) const
    {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(host->connection(), sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
        QString value;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return value;
    }
    void click(const char* name) const
    {
        auto* button = screen->findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }
    void setText(const char* name, const QString& text) const
    {
        QWidget* w = screen->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(text);
        else // the memo, whose class the module does not export: its text is a property
            ASSERT_TRUE(w->setProperty("plainText", text)) << name;
    }

    test::TempDir dir;
    std::unique_ptr<host::HostSession> host;
    std::unique_ptr<LoadedLibrary> module;
    QWidget* screen = nullptr;
};

// The host database with part of page 9 of kavro_ven.db overwritten before anyone opened it.
class ShippingOnADamagedPage : public ShippingEndToEnd {
protected:
    void SetUp() override
    {
        createHostDatabase();
        const std::filesystem::path file = dir.path() / "host" / "kavro_ven.db";
        constexpr std::streamoff page = 4096;
        ASSERT_GE(std::filesystem::file_size(file), std::uintmax_t(9 * page));
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(8 * page + page / 2);
        const std::string garbage(std::size_t(page / 2), '\xff');
        out.write(garbage.data(), std::streamsize(garbage.size()));
        out.close();
        openHostAndScreen();
    }
};

} // namespace

// The damaged page is the root of the shipped-box rows' table (kavro_ven.item_pedido_lote):
// reading it, SQLite finds cells that no longer fit the page, so the shipment fails there
// instead of writing into the damaged tree. The operator reads that the database is damaged
// and what to do, and nothing is recorded.
TEST_F(ShippingOnADamagedPage, TheShipmentIsRefusedAsDamagedAndRecordsNothing)
{
    test::ModalAnswerer answers;
    setText("EdtPedido", "1000");
    click("bValidaPedido");
    setText("cxMemoCodigoBarras", "000000100001\n000000200001\n");
    click("bValidaCodigoBarras");
    click("bExpedir");
    ASSERT_FALSE(answers.texts.isEmpty());
    const QString shown = answers.texts.last();
    EXPECT_FALSE(shown.contains("Sucesso")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("está danificado")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("kavro-hostdb verificar")) << shown.toStdString();
    EXPECT_EQ(one("select group_concat(expedido) from kavro_pcp.lote_entrada where numero_caixa in "
                  "('000000100001', '000000200001')"),
              "0,0");
}

TEST_F(ShippingEndToEnd, TheScreenShipsAnOrderOnTheHostsConnectionAndReversesIt)
{
    test::ModalAnswerer answers;
    setText("EdtPedido", "1000");
    click("bValidaPedido");
    setText("cxMemoCodigoBarras", "000000100001\n000000200001\n000000200002\n");
    click("bValidaCodigoBarras");
    click("bExpedir");
    EXPECT_EQ(answers.texts, QStringList{"Expedição Realizada com Sucesso!\n\n3 caixas expedidas do pedido 1000: peso "
                                         "líquido 28,6 kg, peso bruto 29,65 kg."});

    // the host's own connection sees the shipped boxes and the boxes marked shipped
    EXPECT_EQ(one("select group_concat(numero_caixa) from (select numero_caixa from kavro_ven.item_pedido_lote "
                  "where sequencial_item_pedido in (1, 2) order by 1)"),
              "000000100001,000000200001,000000200002");
    EXPECT_EQ(one("select group_concat(expedido) from kavro_pcp.lote_entrada where numero_caixa in "
                  "('000000100001', '000000200001', '000000200002')"),
              "1,1,1");
    EXPECT_EQ(one("select group_concat(quantidade_expedida) from kavro_ven.item_pedido where sequencial_pedido = 1000"),
              "1,2");

    click("bEstornar");
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido in (1, 2)"), "0");
    EXPECT_EQ(one("select group_concat(expedido) from kavro_pcp.lote_entrada where numero_caixa in "
                  "('000000100001', '000000200001', '000000200002')"),
              "0,0,0");
    // asked first, and confirmed
    EXPECT_EQ(answers.texts.mid(1), (QStringList{"Estornar as 3 caixas expedidas do pedido 1000?",
                                                 "Estorno Realizado com Sucesso!\n\n3 caixas do pedido 1000 voltaram ao estoque."}));
}

TEST_F(ShippingEndToEnd, ErrorsReachTheErrorWindowInTheDatabasesWording)
{
    test::ModalAnswerer answers;
    setText("EdtPedido", "abc");
    click("bValidaPedido");
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("Informe um número de pedido válido")) << answers.texts[0].toStdString();

    setText("EdtPedido", "1000");
    click("bValidaPedido");
    setText("cxMemoCodigoBarras", "000000100001\n");
    click("bValidaCodigoBarras");
    // the box's product becomes one the order lacks: the shipment block's own check refuses it
    sqlite3_exec(host->connection(), "update kavro_pcp.lote_entrada set sequencial_produto = 3 where numero_caixa = "
                                     "'000000100001'", nullptr, nullptr, nullptr);
    click("bExpedir");
    ASSERT_EQ(answers.texts.size(), 2);
    EXPECT_TRUE(answers.texts[1].contains("ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO 1003 - Iogurte natural 170 g!"))
        << answers.texts[1].toStdString();
    EXPECT_FALSE(answers.texts[1].contains("Sucesso"));
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote"), "3");
    EXPECT_EQ(one("select expedido from kavro_pcp.lote_entrada where numero_caixa = '000000100001'"), "0");
}

// Checking each read as it arrives is the module's setting: CHECK ON READ (or KAVRO_CHECK_ON_READ)
// set to FALSE leaves reads unchecked until the box check.
TEST_F(ShippingEndToEnd, EachReadIsCheckedUnlessTheSettingTurnsItOff)
{
    const auto readOne = [this](const char* code) {
        setText("EdtPedido", "1000");
        click("bValidaPedido");
        QWidget* memo = screen->findChild<QWidget*>("cxMemoCodigoBarras");
        memo->setProperty("plainText", QString());
        QTest::keyClicks(memo, QLatin1StringView(code));
        QTest::keyClick(memo, Qt::Key_Return);
        return memo->property("plainText").toString();
    };
    EXPECT_EQ(readOne("123"), "123 Não Disponível\n");

    module->function<KavroLibExitFn>("LibExit")();
    module.reset();
    qputenv("KAVRO_CHECK_ON_READ", "FALSE");
    module = std::make_unique<LoadedLibrary>(QStringLiteral(KAVRO_MODULE_PATH));
    host->writeHandover(1, 1);
    module->function<KavroDBSyncFn>("DBSync")(nullptr, host->handle(), nullptr);
    module->function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido")(nullptr, 0);
    qunsetenv("KAVRO_CHECK_ON_READ");
    screen = test::topLevel("F_ImportaExpedicaoPedido", true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(readOne("123"), "123\n");
    click("bValidaCodigoBarras"); // the box check as ever
    EXPECT_EQ(screen->findChild<QWidget*>("cxMemoCodigoBarras")->property("plainText").toString(), "123 Não Disponível\n");
}
