/*
 * Checks the SQL functions that stand in for Oracle's in the host database, by calling them in
 * queries and comparing the value or the error text. The tests share a fixture that gives an open
 * connection and the database folder, and the expected numbers rest on the demo rows. Some open a
 * second connection to tell what is kept in the database from what belongs to one session. Many
 * steps build on the rows or settings left by the step before them, so their order within a test
 * matters.
 */
#include "HostDbFixture.h"

#include <ctime>

namespace kavro::test {
namespace {

using Text = std::optional<std::string>;

// The arguments are SQL text pasted between the parentheses of lpad, so quotes belong to them. An
// expected nullopt stands for SQL NULL.
struct Case {
    const char* arguments;
    Text expected;
};

using HostFunctions = HostDbTest;

TEST_F(HostFunctions, LpadFollowsOracle)
{
    // Lengths count characters and the fill is cut where the space ends: 'ab' to 5 with 'çé' needs
    // three characters and gets çéç. A length of 4.9 counts as 4, so 'abc' gains one zero, and
    // 123.0 is padded as 123. Empty or NULL arguments and lengths below 1 give NULL.
    const Case cases[] = {
        {"'123', 12, '0'", "000000000123"},
        {"' 123 ', 12, '0'", "0000000 123 "},
        {"'1234567890123', 12, '0'", "123456789012"}, // cut to 12 on the left part
        {"'000000100001', 12, '0'", "000000100001"},
        {"'abc', 5", "  abc"},                        // one blank by default
        {"'abc', 7, 'xy'", "xyxyabc"},
        {"'ab', 5, 'çé'", "çéçab"},                   // characters, not bytes
        {"'ação', 6, '*'", "**ação"},
        {"'ação', 2", "aç"},
        {"123, 5, '0'", "00123"},
        {"123.0, 5, '0'", "00123"},
        {"'abc', 4.9, '0'", "0abc"},
        {"'', 5, '0'", std::nullopt},                 // Oracle's '' is NULL
        {"null, 5, '0'", std::nullopt},
        {"'abc', null, '0'", std::nullopt},
        {"'abc', 0, '0'", std::nullopt},
        {"'abc', -3", std::nullopt},
        {"'abc', 5, ''", std::nullopt},
        {"'abc', 5, null", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(queryText(db(), std::string("select lpad(") + c.arguments + ")"), c.expected)
            << c.arguments;
    // A length that is not a number, or is far too large, is an error, unlike zero or a negative
    // length, which give NULL.
    EXPECT_NE(errorOf(db(), "select lpad('a', 'x')"), "");
    EXPECT_NE(errorOf(db(), "select lpad('a', 4e12)"), "");
}

TEST_F(HostFunctions, ErrorWordingKeepsTheApplicationErrorText)
{
    struct Wording {
        Text message;
        Text expected;
    };
    // The text kept runs from after the ORA-20nnn code to the first ORA-06512 line, and the line
    // break before that line goes too, CRLF included. The code may stand after other text, but not
    // directly after a letter, and needs five digits: ORA-2000 and ORA-21000 do not count.
    const Wording cases[] = {
        {"ORA-20001: ATENÇÃO QUANTIDADE DIFERENTE!\nORA-06512: at line 31",
         "ATENÇÃO QUANTIDADE DIFERENTE!"},
        {"ORA-20001: linha 1\nlinha 2\nORA-06512: at line 5\nORA-06512: at line 9",
         "linha 1\nlinha 2"},
        {"ORA-20001: linha 1\r\nlinha 2\r\nORA-06512: at line 5", "linha 1\r\nlinha 2"},
        {"ORA-20999: sem pilha", "sem pilha"},
        {"ORA-20001: ", ""},
        {"Erro ao executar: ORA-20002: texto\nORA-06512: at line 1", "texto"},
        {"ORA-06550: line 1\nORA-20001: interno\nORA-06512: at line 2", "interno"},
        // Anything that is not an application error comes back as it was.
        {"ORA-01403: no data found", "ORA-01403: no data found"},
        {"ORA-21000: error number argument to raise_application_error of -1 is out of range",
         "ORA-21000: error number argument to raise_application_error of -1 is out of range"},
        {"ORA-2000: curto", "ORA-2000: curto"},
        {"XORA-20001: colado", "XORA-20001: colado"},
        {"Pedido não encontrado.\nTente de novo.", "Pedido não encontrado.\nTente de novo."},
        {"UNIQUE constraint failed: produto.sequencial_produto",
         "UNIQUE constraint failed: produto.sequencial_produto"},
        {"", ""},
        {std::nullopt, std::nullopt},
    };
    // The message is bound as a parameter, so line breaks and NULL reach the function unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(queryText(db(), "select \"kavro.pkg_erro.mensagem_erro\"(?1) mensagem from dual",
                            c.message),
                  c.expected)
            << c.message.value_or("NULL");
}

TEST_F(HostFunctions, RaiseApplicationErrorFailsWithOracleMessage)
{
    // The sign becomes the dash of the code: -20001 with a text gives "ORA-20001: " and the text,
    // the form that mensagem_erro above takes apart again.
    EXPECT_EQ(errorOf(db(), "select raise_application_error(-20001, 'ATENÇÃO ITEM PEDIDO NÃO "
                            "LOCALIZADO PARA O PRODUTO 1001 - Queijo!')"),
              "ORA-20001: ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO 1001 - Queijo!");
    EXPECT_EQ(errorOf(db(), "select raise_application_error(-20999, 'x')"), "ORA-20999: x");
    // A number outside the range for application errors is itself reported, under ORA-21000, and
    // the caller's text 'x' is lost.
    EXPECT_EQ(errorOf(db(), "select raise_application_error(-1, 'x')"),
              "ORA-21000: error number argument to raise_application_error of -1 is out of "
              "range");
    // A failing statement inside a transaction leaves the transaction to the caller.
    exec(db(), "begin");
    // Removes the three shipped rows, so the count after the rollback can tell an undone delete
    // from a committed one.
    exec(db(), "delete from kavro_ven.item_pedido_lote");
    EXPECT_NE(errorOf(db(), "select raise_application_error(-20001, 'x')"), "");
    // SQLite refuses a rollback when no transaction is open, so the failed call above must not
    // have ended it.
    exec(db(), "rollback");
    EXPECT_EQ(queryInteger(db(), "select count(*) from kavro_ven.item_pedido_lote"), 3);
}

TEST_F(HostFunctions, RaiseOracleErrorFailsWithOraclesOwnMessage)
{
    // The sign is dropped and the number padded to five digits: -1427 and 1427 would both read
    // ORA-01427. The next check passes a positive number.
    EXPECT_EQ(errorOf(db(), "select raise_oracle_error(-1427, 'single-row subquery returns more than one row')"),
              "ORA-01427: single-row subquery returns more than one row");
    EXPECT_EQ(errorOf(db(), "select raise_oracle_error(6502, 'PL/SQL: numeric or value error')"),
              "ORA-06502: PL/SQL: numeric or value error");
    // Called only for the rows a statement yields.
    EXPECT_EQ(queryInteger(db(), "select count(*) from (select raise_oracle_error(-1427, 'x') from dual where 0)"), 0);
}

TEST_F(HostFunctions, SequenceGoesOnAcrossSessions)
{
    // The demo's three shipped rows took 1 to 3.
    EXPECT_EQ(queryInteger(db(), "select \"kavro_ven.sq_item_pedido_lote.nextval\"()"), 4);
    // The name in capitals reaches the same sequence, which goes on from 4 to 5.
    EXPECT_EQ(queryInteger(db(), "select \"KAVRO_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL\"()"), 5);
    auto other = connectHostDb(dir());
    // The new connection continues with 6, so the counter is kept in the database and not in the
    // connection.
    EXPECT_EQ(queryInteger(other.get(), "select \"kavro_ven.sq_item_pedido_lote.nextval\"()"), 6);
    // One value per row of a statement.
    EXPECT_EQ(queryInteger(db(), "select count(distinct \"kavro_ven.sq_item_pedido_lote.nextval\"()) "
                                 "from kavro_pcp.lote_entrada"),
              15);
}

// The functions keep their statements prepared between calls; a connection that ran them still
// closes at once, as a host that uses sqlite3_close expects.
TEST_F(HostFunctions, AConnectionThatRanTheKeptStatementsClosesAtOnce)
{
    auto other = connectHostDb(dir());
    // Runs three functions first, so their kept statements exist by the time the connection is
    // closed.
    exec(other.get(), "select \"kavro_ven.sq_item_pedido_lote.nextval\"(), sysdate(), "
                      "\"kavro_ven.pkg_item_pedido_lote.atualiza_item_pedido\"(6)");
    // Takes the handle away from its owner, which would otherwise close it a second time.
    sqlite3* raw = other.release();
    // sqlite3_close answers SQLITE_BUSY and leaves the connection open while prepared statements
    // remain, so SQLITE_OK shows that they were finalized in time.
    EXPECT_EQ(sqlite3_close(raw), SQLITE_OK) << sqlite3_errmsg(raw);
}

TEST_F(HostFunctions, CurrentCompanyBelongsToTheSession)
{
    const char* get = "select \"KAVRO.PKG_KAVRO.Get_Empresa\"() EMPRESA from dual";
    // Before the first set_empresa the session has no company, and the function gives NULL rather
    // than 0.
    EXPECT_EQ(queryText(db(), get), std::nullopt);
    exec(db(), "select \"KAVRO.PKG_KAVRO.SET_EMPRESA\"(3)");
    EXPECT_EQ(queryText(db(), get), "3");
    // A whole number may also come as a real or, below, as text.
    exec(db(), "select \"kavro.pkg_kavro.set_empresa\"(2.0)");
    EXPECT_EQ(queryInteger(db(), get), 2);
    exec(db(), "select \"kavro.pkg_kavro.set_empresa\"('1')");
    EXPECT_EQ(queryInteger(db(), get), 1);
    EXPECT_NE(errorOf(db(), "select \"kavro.pkg_kavro.set_empresa\"('um')").find("ORA-06502"),
              std::string::npos);
    // The refused 'um' must leave the company at 1, as set just before.
    EXPECT_EQ(queryInteger(db(), get), 1);
}

TEST_F(HostFunctions, SetRoleChecksNameAndPassword)
{
    const char* roles = "select group_concat(role) from kavro.session_roles";
    EXPECT_EQ(queryText(db(), roles), std::nullopt);
    // A wrong password, a NULL one and one in the wrong letter case all give the same message, so
    // the caller cannot tell them apart.
    EXPECT_EQ(errorOf(db(), "select \"kavro.set_role\"('KAVRO_USER', 'errada')"),
              "ORA-01979: missing or invalid password for role 'KAVRO_USER'");
    EXPECT_EQ(errorOf(db(), "select \"kavro.set_role\"('KAVRO_USER', null)"),
              "ORA-01979: missing or invalid password for role 'KAVRO_USER'");
    EXPECT_EQ(errorOf(db(), "select \"kavro.set_role\"('kavro_user', lower('" + kRolePassword
                                + "'))"),
              "ORA-01979: missing or invalid password for role 'KAVRO_USER'");
    // An unknown role has an error of its own, raised whatever the password is.
    EXPECT_EQ(errorOf(db(), "select \"kavro.set_role\"('DBA', 'x')"),
              "ORA-01924: role 'DBA' not granted or does not exist");
    // None of the four failures may have enabled a role.
    EXPECT_EQ(queryText(db(), roles), std::nullopt);

    // The role name is accepted in small letters, unlike the password, and is listed in capitals
    // afterwards. Success gives NULL.
    EXPECT_EQ(queryText(db(), "select \"kavro.set_role\"(?1, '" + kRolePassword + "')",
                        std::string("kavro_user")),
              std::nullopt);
    EXPECT_EQ(queryText(db(), roles), "KAVRO_USER");
    // Another session has no role enabled.
    auto other = connectHostDb(dir());
    EXPECT_EQ(queryText(other.get(), roles), std::nullopt);
}

TEST_F(HostFunctions, NationalLanguageParametersBecomeBrazilian)
{
    const auto parameter = [&](const char* name) {
        return queryText(db(), std::string("select value from kavro.nls_session_parameters "
                                           "where parameter = '")
                                   + name + "'");
    };
    // Read before the call, to show that the values below come from SET_NLS_PARAMETERS and were
    // not there from the start.
    EXPECT_EQ(parameter("NLS_DATE_FORMAT"), "DD-MON-RR");
    exec(db(), "select \"KAVRO.SET_NLS_PARAMETERS\"()");
    EXPECT_EQ(parameter("NLS_DATE_FORMAT"), "DD/MM/RRRR");
    EXPECT_EQ(parameter("NLS_NUMERIC_CHARACTERS"), ",.");
    EXPECT_EQ(parameter("NLS_LANGUAGE"), "BRAZILIAN PORTUGUESE");
    EXPECT_EQ(parameter("NLS_TERRITORY"), "BRAZIL");
}

// Reads a timestamp as local time and gives seconds since the epoch, so it can be compared with
// std::time.
std::time_t parseLocal(const std::string& text)
{
    std::tm tm{};
    EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                          &tm.tm_hour, &tm.tm_min, &tm.tm_sec),
              6)
        << text;
    // tm counts years from 1900 and months from 0, so 2025-03-10 becomes year 125 and month 2.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value makes mktime work out by itself whether daylight saving time applies.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST_F(HostFunctions, SysdateIsTheServerClockMovedByTheHostSetting)
{
    // Covers no shift, three hours forward, three hours and one second back, and 40 days. The odd
    // second would show an offset rounded to minutes or hours.
    for (long long offset : {0LL, 10800LL, -10801LL, 86400LL * 40}) {
        if (offset != 0)
            hostdb::setHostSetting(dir(), "clock_offset_seconds", std::to_string(offset));
        // The clock is read on both sides of the query, so the server time has a lower and an
        // upper bound and a second that passes in between does no harm.
        const std::time_t before = std::time(nullptr);
        const auto text = queryText(db(), "SELECT \"SYSDATE\"() \"Data\" FROM DUAL");
        const std::time_t after = std::time(nullptr);
        ASSERT_TRUE(text);
        // Nineteen characters is the length of a date and time down to seconds, as in 2025-03-10
        // 12:00:00.
        EXPECT_EQ(text->size(), 19u) << *text;
        const std::time_t server = parseLocal(*text);
        EXPECT_GE(server, before + offset) << *text;
        EXPECT_LE(server, after + offset) << *text;
    }
    // The setting is stored without complaint and the error comes only when sysdate is called,
    // naming the setting at fault.
    hostdb::setHostSetting(dir(), "clock_offset_seconds", "três horas");
    EXPECT_NE(errorOf(db(), "select sysdate()").find("clock_offset_seconds"), std::string::npos);
}

TEST_F(HostFunctions, AFixedServerClockStopsAtItsMomentAndStillTakesTheOffset)
{
    hostdb::setHostSetting(dir(), "clock_fixed", "2025-03-10 12:00:00");
    EXPECT_EQ(queryText(db(), "select sysdate()"), "2025-03-10 12:00:00");
    // The offset is 3 hours and 1 second back, so 12:00:00 becomes 08:59:59. The open connection
    // sees the new value on its next call.
    hostdb::setHostSetting(dir(), "clock_offset_seconds", "-10801");
    EXPECT_EQ(queryText(db(), "select sysdate()"), "2025-03-10 08:59:59");
    hostdb::setHostSetting(dir(), "clock_fixed", "ontem");
    EXPECT_NE(errorOf(db(), "select sysdate()").find("clock_fixed"), std::string::npos);
}

TEST_F(HostFunctions, ItemRefreshCountsItsShippedBoxes)
{
    const char* item6 = "select quantidade_expedida || '/' || peso_expedido "
                        "from kavro_ven.item_pedido where sequencial_item_pedido = 6";
    EXPECT_EQ(queryText(db(), item6), "2/10.35");
    exec(db(), "delete from kavro_ven.item_pedido_lote where numero_caixa = '000000300002'");
    EXPECT_EQ(queryText(db(), item6), "2/10.35"); // refreshed only when asked
    // Counts the item's remaining rows afresh: one box is left of two, and the weight falls from
    // 10.35 to 5.15, so the deleted box weighed 5.20.
    exec(db(), "select \"kavro_ven.pkg_item_pedido_lote.atualiza_item_pedido\"(6)");
    EXPECT_EQ(queryText(db(), item6), "1/5.15");
    exec(db(), "delete from kavro_ven.item_pedido_lote where sequencial_item_pedido = 6");
    // The item number may come as text, as the selection table's rows hand it over.
    exec(db(), "select \"KAVRO_VEN.Pkg_Item_Pedido_Lote.atualiza_item_pedido\"('6')");
    // With no row left both figures must be 0. A sum over no rows is NULL in SQL and would make
    // this whole joined text NULL.
    EXPECT_EQ(queryText(db(), item6), "0/0");
    // Other items are left alone.
    EXPECT_EQ(queryText(db(), "select quantidade_expedida from kavro_ven.item_pedido "
                              "where sequencial_item_pedido = 12"),
              "1");
}

TEST_F(HostFunctions, AccountingPackageRecordsAndClearsPendingInconsistencies)
{
    const char* recorded = "select count(*) from kavro_fis.inconsistencia_contabilizacao";
    const char* pending = "select count(*) from kavro_fis.inconsistencia_pendente";
    EXPECT_EQ(queryInteger(db(), recorded), 0);
    // Copies the pending rows into the recorded table; the demo set has six of them, over two
    // companies.
    exec(db(), "select \"KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia\"()");
    EXPECT_EQ(queryInteger(db(), recorded), 6);
    EXPECT_GT(queryInteger(db(), "select max(length(descricao_erro)) "
                                 "from kavro_fis.inconsistencia_contabilizacao"),
              250);
    EXPECT_EQ(queryInteger(db(), "select count(distinct codigo_empresa) "
                                 "from kavro_fis.inconsistencia_contabilizacao"),
              2);
    // Clears only the pending table, and the six recorded rows stay.
    exec(db(), "select \"KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia\"()");
    EXPECT_EQ(queryInteger(db(), pending), 0);
    EXPECT_EQ(queryInteger(db(), recorded), 6);
    // With nothing pending, recording again adds nothing and does not remove what was recorded
    // before, so the count is still 6.
    exec(db(), "select \"KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia\"()");
    EXPECT_EQ(queryInteger(db(), recorded), 6);
}

} // namespace
} // namespace kavro::test
