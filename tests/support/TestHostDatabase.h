#pragma once
// A host database for a test on either database the module runs on: the embedded one (SQLite
// files in a temporary folder) or a server's (a database of its own on the test cluster), with
// the host's own connection open on it as the ERP hands it over. Suites whose behaviour must hold
// on both run once per backend (BackendTest.h).

#include "support/Backend.h"
#include "support/HostData.h"

#include "platform/db/Dialect.h"
#include "platform/db/ParamList.h"

#include <QStringList>
#include <kavro/KavroDbHandle.h>
#include <memory>
#include <string>

namespace kavro::test {

class TestHostDatabase {
public:
    static std::unique_ptr<TestHostDatabase> make(Backend backend, const HostData& data = {});
    virtual ~TestHostDatabase() = default;

    virtual Backend backend() const = 0;
    db::Dialect dialect() const { return backend() == Backend::Server ? db::Dialect::PostgreSQL : db::Dialect::SQLite; }

    // The host's own connection, logged in (on the server with the module's role enabled).
    const KavroDbHandle& handle() const { return handle_; }

    // Statements and reads on the host's connection; they throw with the database's message.
    virtual void exec(const std::string& sql) const = 0;
    // The first column of every row, as text ("" for NULL).
    virtual QStringList column(const std::string& sql) const = 0;
    // The same, read in another session of the host's user: what has been committed.
    virtual QStringList committedColumn(const std::string& sql) const = 0;

    // Statements as the database's owner (on the server its superuser; on the embedded database
    // the host's connection, which owns the files): what no workstation may do.
    virtual void adminExec(const std::string& sql) const = 0;

    // Takes a table of the host database away, as a host database without it would be.
    virtual void dropTable(const std::string& name) const = 0;
    // A call of one of the host's functions or procedures by its Oracle name, as this database
    // writes it: call("kavro.pkg_kavro.set_empresa", "2").
    virtual std::string call(const std::string& name, const std::string& arguments = {}) const = 0;
    // The state of the shipped boxes' key sequence, in a text that changes when a value is drawn.
    virtual std::string sequenceState() const = 0;
    // The session's selection table, by the name statements give it on this database: on the
    // server each session's own temporary table, made first as the module makes it.
    virtual std::string selectionTable() const = 0;
    // The column that orders the selection table's rows as they were written.
    virtual std::string writtenOrder() const = 0;
    // Makes the insert of a shipped-box row for `box` fail with `message`, until healed.
    virtual void failShippedBox(const std::string& box, const std::string& message) const = 0;
    virtual void healShippedBox() const = 0;

    // A host setting (clock_fixed, clock_offset_seconds) of the database.
    virtual void setHostSetting(const std::string& name, const std::string& value) const = 0;
    // The module's settings for a connection it opens by itself on this database: the driver,
    // the server and the login, the role, and on the embedded database its extension.
    virtual db::ParamList moduleSettings() const = 0;
    // The same in a settings file, as kavro-hostdb writes it for the workstations.
    virtual std::string settingsFile() const = 0;
    // The arguments that point kavro-host (and a workstation) at this database.
    virtual QStringList hostArguments() const = 0;

protected:
    KavroDbHandle handle_{};
};

} // namespace kavro::test
