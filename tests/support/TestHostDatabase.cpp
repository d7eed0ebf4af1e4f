/*
 * Offers tests one set of operations over two databases: SQLite files in a temporary folder, and a
 * PostgreSQL database copied on the test cluster. make picks the implementation, and tests then
 * work through the base class and its handle_, which borrows the host's open connection. The
 * embedded side runs test statements on that connection and opens another only to see what is
 * committed. The server side also keeps an owner's connection, opened when first needed, and
 * chooses between the two by the text of each statement. Members are declared so that connections
 * close before their database or folder goes.
 */
#include "TestHostDatabase.h"

#include "support/PgCluster.h"
#include "support/TempDir.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/ServerDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>

namespace kavro::test {

namespace {

// SQLite files in a temporary folder, made by kavro-hostdb's code.
class EmbeddedHostDatabase final : public TestHostDatabase {
public:
    explicit EmbeddedHostDatabase(const HostData& data)
    {
        hostdb::CreateOptions options;
        options.demo = data.demo;
        options.orders = data.orders;
        options.boxes = data.boxes;
        options.userPassword = kUserPassword;
        options.rolePassword = kRolePassword;
        // The files must exist before connect opens them, and login() uses the same password that
        // the options set here.
        hostdb::create(dir(), options);
        host_ = hostdb::connect(dir(), login());
        // The handle holds a bare pointer, valid only as long as host_ lives.
        handle_ = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, host_.get()};
    }

    Backend backend() const override { return Backend::Embedded; }

    void exec(const std::string& sql) const override
    {
        char* error = nullptr;
        if (sqlite3_exec(host_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocates the message, so it is copied and then released with sqlite3_free.
            // error can stay null, in which case the connection's own message is used.
            const std::string message = error ? error : sqlite3_errmsg(host_.get());
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql);
        }
    }

    QStringList column(const std::string& sql) const override { return columnOf(host_.get(), sql); }

    void adminExec(const std::string& sql) const override { exec(sql); }

    QStringList committedColumn(const std::string& sql) const override
    {
        // A second connection does not see what host_ has changed in a transaction still open.
        const hostdb::Connection other = hostdb::connect(dir(), login());
        return columnOf(other.get(), sql);
    }

    void dropTable(const std::string& name) const override { exec("drop table " + name); }

    std::string call(const std::string& name, const std::string& arguments) const override
    {
        // The whole dotted name is quoted as one function name: kavro.pkg_kavro.set_empresa with 2
        // gives select "kavro.pkg_kavro.set_empresa"(2).
        return "select \"" + name + "\"(" + arguments + ")";
    }

    std::string sequenceState() const override
    {
        // value(0) gives an empty string when the table has no row.
        return column("select last_value from kavro_ven.host_sequence").value(0).toStdString();
    }

    std::string selectionTable() const override { return "kavro.clausula_in"; }
    std::string writtenOrder() const override { return "rowid"; }

    void failShippedBox(const std::string& box, const std::string& message) const override
    {
        // A temp trigger lives in this connection only: it is not stored in the files and fires
        // only for inserts made through host_. abort undoes the failing statement but leaves the
        // transaction open.
        exec("create temp trigger kavro_teste_falha before insert on kavro_ven.item_pedido_lote when new.numero_caixa = '"
             + box + "' begin select raise(abort, '" + message + "'); end");
    }

    void healShippedBox() const override { exec("drop trigger temp.kavro_teste_falha"); }

    void setHostSetting(const std::string& name, const std::string& value) const override
    {
        hostdb::setHostSetting(dir(), name, value);
    }

    db::ParamList moduleSettings() const override
    {
        QStringList lines;
        // Each entry of the settings file becomes one name=value line, the form the server side
        // builds by hand.
        for (const auto& [name, value] : hostdb::Settings::read(settingsFile()).entries)
            lines << QString::fromStdString(name + "=" + value);
        return db::ParamList(lines);
    }

    std::string settingsFile() const override { return (dir() / hostdb::kSettingsFile).string(); }

    QStringList hostArguments() const override { return {"--db", QString::fromStdString(dir().string())}; }

private:
    std::filesystem::path dir() const { return folder_.path() / "host"; }
    static hostdb::Login login() { return {"KAVRO", kUserPassword}; }

    static QStringList columnOf(sqlite3* db, const std::string& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db) + std::string(" in ") + sql);
        QStringList values;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The text is valid only until the next step, so it is copied at once; a null pointer
            // stands for NULL and becomes "".
            values << QString::fromUtf8(text ? text : "");
        }
        sqlite3_finalize(stmt);
        return values;
    }

    // Declared before host_, so it is destroyed after it: the connection closes before the folder
    // is removed.
    TempDir folder_;
    hostdb::Connection host_;
};

// A database of its own on the test cluster, copied from a template kavro-hostdb's code made.
class ServerHostDatabase final : public TestHostDatabase {
public:
    explicit ServerHostDatabase(const HostData& data) : database_(data), host_(connectAsHost(database_))
    {
        handle_ = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_POSTGRESQL, host_.get()};
        hostdb::Settings settings;
        const db::ParamList values = moduleSettings();
        for (const QString& line : values.lines())
            settings.set(line.section('=', 0, 0).toStdString(), line.section('=', 1).toStdString());
        settings.write(settingsFile());
    }

    Backend backend() const override { return Backend::Server; }

    // The test's own arrangements and readings of the host's data run as the database's owner:
    // the host's connection has the module's role, which may change none of them and read only
    // what the module reads. What belongs to the host's session (its transaction, hand-over rows,
    // selection table, company, role and language settings) is the host's connection's.
    void exec(const std::string& sql) const override { pgExec(connectionFor(sql), sql); }
    QStringList column(const std::string& sql) const override { return pgColumn(connectionFor(sql), sql); }

    // A connection of its own for each call: the statement commits by itself even while the host
    // has a transaction open, and no session state is left behind.
    void adminExec(const std::string& sql) const override
    {
        const PgConnPtr admin = pgConnect(database_.adminConninfo());
        pgExec(admin.get(), sql);
    }

    QStringList committedColumn(const std::string& sql) const override
    {
        // Separate from host_, so rows the host has not committed stay unseen.
        const PgConnPtr other = pgConnect(database_.adminConninfo());
        return pgColumn(other.get(), sql);
    }

    // The session's tables are views over the owner's tables; what depends on one goes with it.
    void dropTable(const std::string& name) const override
    {
        const PgConnPtr admin = pgConnect(database_.adminConninfo());
        // The block looks up what the name stands for and drops a view as a view and the rest as a
        // table. The cast to regclass raises an error when nothing has that name.
        pgExec(admin.get(), "do $$ begin execute (select format('drop %s %s cascade', case relkind when 'v' then 'view' "
                            "else 'table' end, '" + name + "') from pg_class where oid = '" + name + "'::regclass); end $$");
    }

    // A packaged procedure is a function named "package.procedure" in its schema.
    std::string call(const std::string& name, const std::string& arguments) const override
    {
        // Only the first dot parts schema from function: kavro.pkg_kavro.set_empresa with 2 gives
        // select kavro."pkg_kavro.set_empresa"(2).
        const auto dot = name.find('.');
        return "select " + name.substr(0, dot) + ".\"" + name.substr(dot + 1) + "\"(" + arguments + ")";
    }

    std::string sequenceState() const override
    {
        // is_called is needed because the first draw does not move last_value: a new sequence
        // starting at 1 goes from 1/false to 1/true, and only then to 2/true.
        return column("select last_value || '/' || is_called from kavro_ven.sq_item_pedido_lote").value(0).toStdString();
    }

    std::string selectionTable() const override
    {
        // The statement contains clausula_in, so connectionFor sends it to host_. It has to run
        // there, since a temporary table is visible only to the session that made it.
        exec("select kavro.prepara_clausula_in()");
        return "pg_temp.clausula_in";
    }
    std::string writtenOrder() const override { return "ordem"; }

    void failShippedBox(const std::string& box, const std::string& message) const override
    {
        const PgConnPtr admin = pgConnect(database_.adminConninfo());
        // The function comes first because the trigger names it. Both are committed by the owner,
        // so the failure hits inserts from any session until healShippedBox runs.
        pgExec(admin.get(), "create function public.kavro_teste_falha() returns trigger language plpgsql as $$ begin "
                            "raise exception '" + message + "'; end $$");
        pgExec(admin.get(), "create trigger kavro_teste_falha before insert on kavro_ven.item_pedido_lote for each row "
                            "when (new.numero_caixa = '" + box + "') execute function public.kavro_teste_falha()");
    }

    void healShippedBox() const override
    {
        const PgConnPtr admin = pgConnect(database_.adminConninfo());
        // The trigger goes first because it depends on the function. Sent as one string, the two
        // drops run in one transaction, so both happen or neither does.
        pgExec(admin.get(), "drop trigger kavro_teste_falha on kavro_ven.item_pedido_lote; "
                            "drop function public.kavro_teste_falha()");
    }

    void setHostSetting(const std::string& name, const std::string& value) const override
    {
        hostdb::server::setHostSetting(database_.adminConninfo(), name, value);
    }

    db::ParamList moduleSettings() const override
    {
        // The constructor writes these same lines to settingsFile(), so a change here reaches both
        // the list and the file.
        return db::ParamList({
            QStringLiteral("DRIVER NAME=POSTGRESQL"),
            QStringLiteral("SERVER NAME=") + QString::fromStdString(hostdb::server::serverPart(database_.adminConninfo())),
            QStringLiteral("USER NAME=") + QString::fromStdString(database_.user()),
            QStringLiteral("PASSWORD=") + QString::fromStdString(kUserPassword),
            QStringLiteral("ROLE NAME=KAVRO_USER"),
            QStringLiteral("ROLE PASSWORD=") + QString::fromStdString(kRolePassword),
        });
    }

    std::string settingsFile() const override { return (folder_.path() / "kavro_expedicao.ini").string(); }

    QStringList hostArguments() const override
    {
        return {"--server", QString::fromStdString(hostdb::server::serverPart(database_.adminConninfo())), "--settings",
                QString::fromStdString(settingsFile())};
    }

private:
    // Picks the session for a statement from its trimmed, lower-case text: first by how it starts,
    // then by a mark anywhere in it, and otherwise the owner's. "  ROLLBACK" goes to host_, while
    // "select count(*) from kavro_ven.item_pedido_lote" goes to owner_. A new kind of statement
    // that depends on the host's session needs an entry in one of the lists.
    PGconn* connectionFor(const std::string& sql) const
    {
        const QString text = QString::fromStdString(sql).trimmed().toLower();
        // The space after set and reset keeps longer words that merely begin that way from
        // matching.
        for (const char* start : {"begin", "rollback", "commit", "savepoint", "release", "set ", "reset "})
            if (text.startsWith(QLatin1StringView(start)))
                return host_.get();
        for (const char* mark : {"kavro.kavro_session", "pg_temp.", "clausula_in", "pkg_kavro", "session_roles",
                                 "nls_session_parameters", "set_nls_parameters", "current_user", "session_user"})
            if (text.contains(QLatin1StringView(mark)))
                return host_.get();
        // Opened once and kept. What runs here is outside the host's transaction: after a begin on
        // host_, an update sent here commits by itself, and the host's rollback does not undo it.
        if (!owner_)
            owner_ = pgConnect(database_.adminConninfo());
        return owner_.get();
    }

    // Built in this order and destroyed in reverse: host_ needs database_ to log in, and both
    // connections close before the database is dropped.
    TempDir folder_;
    PgHostDatabase database_;
    PgConnPtr host_;
    mutable PgConnPtr owner_; // the database's owner, for the test's own statements
};

} // namespace

std::unique_ptr<TestHostDatabase> TestHostDatabase::make(Backend backend, const HostData& data)
{
    if (backend == Backend::Server)
        return std::make_unique<ServerHostDatabase>(data);
    return std::make_unique<EmbeddedHostDatabase>(data);
}

} // namespace kavro::test
