// A session's own temporary tables (the selection table and the shipment's scratch table) are
// emptied in the file they have while it is small, so that a check or a shipment writes nothing
// of the catalog every session of the server shares; once one has grown past 256 kB, it is
// truncated first.

#include "PgFixture.h"

#include "platform/db/DatabaseError.h"
#include "screens/shipping_import/ShippingStatements.h"

using namespace kavro;
using test::pgExec;

namespace {

// pg_temp stands for a different schema in each PostgreSQL session, so these helpers have to read
// over the same connection as the statements under test; over another one they would look at other
// tables.
class ServerSessionTables : public test::PgFixture {
protected:
    QString one(const std::string& sql) const
    {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }
    // PostgreSQL gives a truncated table a new file number, while a delete keeps the old one.
    // Comparing this value before and after therefore shows which of the two happened.
    QString fileOf(const char* table) const { return one(std::string("select pg_relation_filenode('") + table + "')"); }
    // Keeps only the first line of the error, since the server can append further lines such as
    // the context. Success gives "<ok>", which matches none of the expected messages.
    QString failure(const std::string& sql) const
    {
        try {
            exec(sql);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what()).section('\n', 0, 0);
        }
        return QStringLiteral("<ok>");
    }

    // The screen's own texts: the selection emptied and written, then the shipment block.
    QString ship(const QStringList& boxes)
    {
        const auto run = [this](const char* name, const QString& param = {}, const QString& value = {}) {
            db::Query q(QStringLiteral("Data_Base"));
            q.setSession(session);
            q.setStatement(shipping::shippingStatement(name));
            if (!param.isEmpty())
                q.setParam(param, value);
            q.execSQL();
        };
        try {
            run("LimpaClausulaIn");
            // The boxes go in as one JSON array, so A and B become ["A","B"]. Nothing is escaped,
            // and an empty list would give [""], one empty text rather than no box.
            run("Q_InsereEtiquetas", QStringLiteral("caixas"),
                QStringLiteral("[\"%1\"]").arg(boxes.join(QStringLiteral("\",\""))));
            run("Q_expedir", QStringLiteral("sequencial_pedido"), QStringLiteral("1000"));
        } catch (const db::EDatabaseError& e) {
            return e.message();
        }
        return {};
    }
};

} // namespace

TEST_F(ServerSessionTables, ATemporaryTableIsEmptiedInItsOwnFileUntilItHasGrownPast256kB)
{
    exec("select kavro.prepara_clausula_in()");
    const QString file = fileOf("pg_temp.clausula_in");
    // A deleted row can keep its space in the file, so ten rounds of 100 rows may leave up to 1000
    // dead rows there, and that must still be below the limit.
    for (int round = 0; round < 10; ++round) {
        exec("insert into pg_temp.clausula_in (caracter) select lpad(n::text, 12, '0') from generate_series(1, 100) n");
        exec("select kavro.trunca_temporaria_grande('pg_temp.clausula_in'); delete from pg_temp.clausula_in");
        ASSERT_EQ(one("select count(*) from pg_temp.clausula_in"), "0");
        ASSERT_EQ(fileOf("pg_temp.clausula_in"), file) << "round " << round << ": no new file, no row of pg_class written";
    }

    // A row takes at least 41 bytes (24 of header, 4 of pointer, 13 of text), so 10000 rows need
    // over 400000 bytes, well past 262144, which is 256 * 1024. No delete follows, so the table
    // can only have been emptied by the truncation.
    exec("insert into pg_temp.clausula_in (caracter) select lpad(n::text, 12, '0') from generate_series(1, 10000) n");
    ASSERT_GT(one("select pg_relation_size('pg_temp.clausula_in')").toLongLong(), 262144);
    exec("select kavro.trunca_temporaria_grande('pg_temp.clausula_in')");
    EXPECT_EQ(one("select count(*) from pg_temp.clausula_in"), "0");
    EXPECT_NE(fileOf("pg_temp.clausula_in"), file) << "truncated: a file of its own, empty";
    EXPECT_EQ(one("select pg_relation_size('pg_temp.clausula_in')"), "0");

    // only the calling session's own temporary tables; another session's is not even reached
    test::PgConnPtr other(test::connectAsHost(server));
    pgExec(other.get(), "select kavro.prepara_clausula_in(); insert into pg_temp.clausula_in (caracter) values ('x')");
    // In any session pg_temp names that session's own schema, so the other session's table can be
    // addressed only by its real schema name, asked for over the other connection.
    const QString theirs = test::pgColumn(other.get(), "select pg_my_temp_schema()::regnamespace::text").first();
    const QString refused = QStringLiteral("ERROR:  kavro.trunca_temporaria_grande: %1 não é uma tabela temporária desta sessão");
    const std::vector<std::pair<QString, QString>> cases = {
        {"kavro_ven.pedido", refused.arg("kavro_ven.pedido")},
        {"pg_temp.nao_existe", refused.arg("pg_temp.nao_existe")},
        {theirs + ".clausula_in", "ERROR:  permission denied for schema " + theirs},
    };
    for (const auto& [table, message] : cases)
        EXPECT_EQ(failure("select kavro.trunca_temporaria_grande('" + table.toStdString() + "')"), message) << table.toStdString();
    EXPECT_EQ(test::pgColumn(other.get(), "select count(*) from pg_temp.clausula_in"), QStringList{"1"});
}

TEST_F(ServerSessionTables, ShipmentsOneAfterTheOtherKeepTheirScratchTablesFiles)
{
    database.attach(&handle);
    ASSERT_EQ(ship({"000000100001", "000000200001"}), "");
    const QString selection = fileOf("pg_temp.clausula_in");
    const QString scratch = fileOf("pg_temp.kavro_expedir_reg");
    // Three boxes after two: rows left over from the first shipment would make five in the scratch
    // table, not three.
    ASSERT_EQ(ship({"000000100002", "000000200002", "000000200003"}), "");

    EXPECT_EQ(fileOf("pg_temp.clausula_in"), selection);
    EXPECT_EQ(fileOf("pg_temp.kavro_expedir_reg"), scratch);
    EXPECT_EQ(column("select numero_caixa from pg_temp.kavro_expedir_reg order by ordem"),
              (QStringList{"000000100002", "000000200002", "000000200003"}))
        << "the first shipment's rows were emptied out before the second's were gathered";
    // The totals span both shipments: item 1 got one box from each, item 2 got one and then two.
    EXPECT_EQ(column("select quantidade_expedida from kavro_ven.item_pedido where sequencial_pedido = 1000 "
                     "order by sequencial_item_pedido"),
              (QStringList{"2", "3"}));
}
