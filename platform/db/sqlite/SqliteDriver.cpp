#include "SqliteDriver.h"

#include "platform/db/DatabaseError.h"
#include "SqliteErrors.h"
#include "platform/core/Convert.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <sqlite3.h>
#include <string>

namespace kavro::db {

namespace {

// The connection's last error as the module reports it (SqliteErrors.h).
[[noreturn]] void fail(sqlite3* db, const char* message = nullptr)
{
    throwSqliteError(db, sqlite3_extended_errcode(db), QString::fromUtf8(message ? message : sqlite3_errmsg(db)));
}

std::optional<FieldKind> kindOfDeclared(const char* declared)
{
    if (!declared || !*declared)
        return std::nullopt;
    const QByteArray type = QByteArray(declared).toUpper();
    if (type.contains("DATE") || type.contains("TIME"))
        return FieldKind::DateTime;
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"))
        return FieldKind::String;
    if (type.contains("BLOB") || type.contains("RAW"))
        return FieldKind::Blob;
    if (type.contains("NUM") || type.contains("INT") || type.contains("REAL") || type.contains("FLOA")
        || type.contains("DOUB") || type.contains("DEC"))
        return FieldKind::Float;
    return FieldKind::String;
}

// Dates are kept as ISO text ("YYYY-MM-DD", optionally " HH:MM:SS"); a number in a date column is
// a day count from 1899-12-30, as the module counts days.
QVariant dateFromText(const QString& text)
{
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        // read as a wall-clock reading: one the local zone skipped is still that reading
        const QDateTime value = QDateTime::fromString(text, QLatin1StringView(format));
        if (value.date().isValid())
            return wallClock(value.date(), value.time());
    }
    return text;
}

class SqliteStatement final : public DriverStatement {
public:
    // The kinds the columns declare are read once, here: a statement run in a loop does not work
    // them out again at every opening.
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt)
    {
        const int columns = sqlite3_column_count(stmt_);
        declared_.reserve(columns);
        for (int c = 0; c < columns; ++c)
            declared_.push_back(kindOfDeclared(sqlite3_column_decltype(stmt_, c)));
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    int parameterCount() const override { return sqlite3_bind_parameter_count(stmt_); }

    QString parameterName(int position) const override
    {
        const char* name = sqlite3_bind_parameter_name(stmt_, position);
        return name ? QString::fromUtf8(name) : QString();
    }

    void bind(int position, const QVariant& value) override
    {
        int rc = SQLITE_OK;
        if (value.isNull() || !value.isValid()) {
            rc = sqlite3_bind_null(stmt_, position);
        } else {
            switch (value.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, position, value.toDouble());
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
                break;
            case QMetaType::QDateTime:
            case QMetaType::QDate: {
                const QByteArray text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                rc = sqlite3_bind_text(stmt_, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(stmt_, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(stmt_, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(db_);
    }

    bool step() override
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        const int code = sqlite3_extended_errcode(db_);
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_reset(stmt_);
        throwSqliteError(db_, code, message);
    }

    void reset() override
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    int columnCount() const override { return sqlite3_column_count(stmt_); }

    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(stmt_, column));
    }

    std::optional<FieldKind> declaredKind(int column) const override
    {
        return column >= 0 && column < int(declared_.size()) ? declared_[column] : std::nullopt;
    }

    QVariant value(int column, std::optional<FieldKind> kind) const override
    {
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const double number = sqlite3_column_double(stmt_, column);
            if (kind == FieldKind::DateTime)
                return fromDays(number); // a day count, as the module writes date-times
            if (kind == FieldKind::String)
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)));
            return number;
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
            return QByteArray(bytes, sqlite3_column_bytes(stmt_, column));
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
            const QString value = QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column));
            if (kind == FieldKind::DateTime)
                return dateFromText(value);
            if (kind == FieldKind::Float) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                return ok ? QVariant(number) : QVariant(value);
            }
            return value;
        }
        }
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    std::vector<std::optional<FieldKind>> declared_;
};

// A shared library starts with the ELF, Mach-O or PE signature. Anything else is refused before
// SQLite tries it: its loader would try the name again with the platform's suffix appended and
// report that second name, one the user never gave.
bool looksLikeSharedLibrary(const QString& file)
{
    QFile library(file);
    if (!library.open(QIODevice::ReadOnly))
        return true; // the loader says why it cannot be read
    const QByteArray head = library.read(4);
    return head == QByteArray("\x7f" "ELF", 4) || head == QByteArray("\xcf\xfa\xed\xfe", 4)
           || head == QByteArray("\xce\xfa\xed\xfe", 4) || head.startsWith("MZ");
}

} // namespace

EExtensionRefused::EExtensionRefused(Reason reason, QString file, QString detail)
    : EDatabaseError(reason == Reason::NotALibrary
                         ? QStringLiteral("\"%1\" não é uma biblioteca de extensão do SQLite.").arg(file)
                         : QStringLiteral("\"%1\" não é uma extensão do SQLite que possa ser carregada (%2).").arg(file, detail)),
      reason_(reason), file_(std::move(file)), detail_(std::move(detail))
{
}

SqliteConnection::SqliteConnection(sqlite3* db, bool owned) : db_(db), owned_(owned)
{
    // On a connection of our own a double-quoted word is a name only, as in Oracle: SQLite's
    // compatibility switch would read an unknown one as a string.
    if (owned_) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    }
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& file, const QString& extension,
                                                         const QList<std::pair<QString, QString>>& uriParameters)
{
    const auto refused = [&file](const QString& why) {
        return EDatabaseError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2").arg(file, why));
    };
    if (QFileInfo(file).isDir())
        throw refused(QStringLiteral("é uma pasta, não um arquivo de banco de dados"));
    QByteArray uri = "file:" + QUrl::toPercentEncoding(file, "/");
    for (qsizetype i = 0; i < uriParameters.size(); ++i)
        uri += (i ? "&" : "?") + QUrl::toPercentEncoding(uriParameters[i].first) + "="
               + QUrl::toPercentEncoding(uriParameters[i].second);

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    auto connection = std::make_unique<SqliteConnection>(raw, true);
    if (rc != SQLITE_OK)
        throw refused(QString::fromUtf8(sqlite3_errmsg(raw)));
    if (extension.isEmpty())
        return connection;

    if (!looksLikeSharedLibrary(extension))
        throw EExtensionRefused(EExtensionRefused::Reason::NotALibrary, extension, {});
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    char* error = nullptr;
    const int loaded = sqlite3_load_extension(raw, QFile::encodeName(extension).constData(), nullptr, &error);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    if (loaded != SQLITE_OK) {
        QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(raw));
        sqlite3_free(error);
        // The extension ran and refused (a wrong login, a damaged file): its own message is the
        // one to read. Anything else is the loader's: the library is not an extension.
        static const QRegularExpression ranAndRefused(QStringLiteral("^error during initialization: "));
        if (!ranAndRefused.match(message).hasMatch())
            throw EExtensionRefused(EExtensionRefused::Reason::NotAnExtension, extension, message);
        message.remove(ranAndRefused);
        throw EDatabaseError(message);
    }
    return connection;
}

SqliteConnection::~SqliteConnection()
{
    if (owned_)
        sqlite3_close_v2(db_);
}

std::unique_ptr<DriverStatement> SqliteConnection::prepare(const QString& sql, qsizetype& offset)
{
    const QByteArray utf8 = sql.toUtf8();
    // offset counts UTF-16 units of `sql`; find the byte position that matches it
    const qsizetype startByte = sql.left(offset).toUtf8().size();
    const char* start = utf8.constData() + startByte;
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, start, int(utf8.size() - startByte), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK)
        fail(db_);
    offset += QString::fromUtf8(start, tail - start).size();
    if (!stmt)
        return nullptr;
    return std::make_unique<SqliteStatement>(db_, stmt);
}

void SqliteConnection::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        fail(db_, message.c_str());
    }
}

void SqliteConnection::open(const char* begin, const char* savepoint)
{
    const bool outside = sqlite3_get_autocommit(db_) != 0;
    exec(outside ? begin : (std::string("SAVEPOINT ") + savepoint).c_str());
    beganTransaction_.push_back(outside);
}

void SqliteConnection::keep(const char* savepoint)
{
    if (beganTransaction_.empty())
        return;
    // a failed COMMIT leaves the transaction open, so the caller can still undo it
    exec(beganTransaction_.back() ? "COMMIT" : (std::string("RELEASE ") + savepoint).c_str());
    beganTransaction_.pop_back();
}

void SqliteConnection::undo(const char* savepoint)
{
    if (beganTransaction_.empty())
        return;
    const bool began = beganTransaction_.back();
    beganTransaction_.pop_back();
    // some errors (a full disk, say) end the transaction by themselves: nothing is left to undo
    if (sqlite3_get_autocommit(db_))
        return;
    if (began) {
        exec("ROLLBACK");
    } else {
        exec((std::string("ROLLBACK TO ") + savepoint).c_str());
        exec((std::string("RELEASE ") + savepoint).c_str());
    }
}

// A block that starts outside any transaction takes the write lock at once (BEGIN IMMEDIATE): a
// deferred transaction that has read cannot wait for a writer to finish, since waiting could
// deadlock, so SQLite would refuse its first write at once instead of applying the busy
// time-out. Inside a transaction that is already open a savepoint is all there is.
void SqliteConnection::beginBlock() { open("BEGIN IMMEDIATE", "kavro_block"); }
void SqliteConnection::commitBlock() { keep("kavro_block"); }
void SqliteConnection::rollbackBlock() { undo("kavro_block"); }

// A group only reads until it writes: a deferred transaction, which takes the files' read locks
// with its first statement and keeps them until it ends.
void SqliteConnection::beginGroup() { open("BEGIN", "kavro_group"); }
void SqliteConnection::endGroup()
{
    try {
        keep("kavro_group");
    } catch (const EDatabaseError&) {
        // the group cannot be kept as it is: give it up rather than leave the connection inside it
        try {
            undo("kavro_group");
        } catch (const EDatabaseError&) {
        }
        throw;
    }
}

} // namespace kavro::db
