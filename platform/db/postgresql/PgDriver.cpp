#include "PgDriver.h"

#include "platform/db/DatabaseError.h"
#include "PgApi.h"
#include "PgStatementText.h"
#include "PgValues.h"


#include <algorithm>
#include <atomic>
#include <memory>

namespace kavro::db {

namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { pq().PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The server's message (with its detail, when it gave one) and SQLSTATE. A connection that broke
// is said so in one Portuguese sentence: the operator must know the work did not reach the
// server. What the server and libpq said (in English, with the context of the statement the
// server was running) is kept as the technical detail.
EDatabaseError serverError(PGconn* conn, const PGresult* result)
{
    QString message;
    QString sqlState;
    if (result) {
        message = QString::fromUtf8(pq().PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        if (const char* detail = pq().PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
            message += QLatin1Char('\n') + QString::fromUtf8(detail);
        sqlState = QString::fromLatin1(pq().PQresultErrorField(result, PG_DIAG_SQLSTATE));
    }
    if (message.isEmpty())
        message = QString::fromUtf8(pq().PQerrorMessage(conn)).trimmed();
    if (pq().PQstatus(conn) == CONNECTION_BAD) {
        QString technical = QString::fromUtf8(pq().PQerrorMessage(conn)).trimmed();
        if (!technical.contains(message))
            technical = message + QLatin1Char('\n') + technical;
        return EDatabaseError(QStringLiteral("A conexão com o servidor de banco de dados foi perdida; entre novamente no "
                                             "sistema e confira se a última operação foi registrada."),
                              QStringLiteral("08006"), technical.trimmed());
    }
    return EDatabaseError(message, sqlState);
}

[[noreturn]] void raiseServerError(PGconn* conn, const PGresult* result)
{
    // lock_not_available: a row or table another session holds for longer than the session's
    // lock_timeout, as a database file held past SQLite's busy time-out
    if (result && pq().PQstatus(conn) != CONNECTION_BAD
        && qstrcmp(pq().PQresultErrorField(result, PG_DIAG_SQLSTATE), "55P03") == 0)
        throw EDatabaseBusy(QStringLiteral("55P03"));
    throw serverError(conn, result);
}

Result check(PGconn* conn, PGresult* raw)
{
    Result result(raw);
    const ExecStatusType status = result ? pq().PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raiseServerError(conn, result.get());
    return result;
}

QByteArray newStatementName()
{
    // unique in the process, so statements of earlier attachments of the same host connection
    // never collide with new ones
    static std::atomic<unsigned long long> counter{0};
    return "kavro_" + QByteArray::number(++counter);
}

class PgStatement final : public DriverStatement {
public:
    PgStatement(PgConnection& connection, QByteArray name, std::vector<int> numbers, Result description)
        : connection_(connection), name_(std::move(name)), numbers_(std::move(numbers)), description_(std::move(description)),
          params_(numbers_.size())
    {
    }
    ~PgStatement() override { connection_.discardStatement(name_); }

    int parameterCount() const override
    {
        return numbers_.empty() ? 0 : *std::max_element(numbers_.begin(), numbers_.end());
    }

    void bind(int position, const QVariant& value) override
    {
        for (std::size_t i = 0; i < numbers_.size(); ++i)
            if (numbers_[i] == position)
                params_[i] = pgParam(value);
    }

    bool step() override
    {
        if (!result_)
            execute();
        return ++row_ < pq().PQntuples(result_.get());
    }

    void reset() override
    {
        result_.reset();
        row_ = -1;
        params_.assign(numbers_.size(), PgParam{});
    }

    int columnCount() const override { return pq().PQnfields(description_.get()); }

    QString columnName(int column) const override { return QString::fromUtf8(pq().PQfname(description_.get(), column)); }

    std::optional<FieldKind> declaredKind(int column) const override
    {
        return pgFieldKind(pq().PQftype(description_.get(), column));
    }

    QVariant value(int column, std::optional<FieldKind>) const override
    {
        if (!result_ || row_ < 0 || row_ >= pq().PQntuples(result_.get()) || pq().PQgetisnull(result_.get(), row_, column))
            return {};
        return pgValue(pq().PQftype(result_.get(), column), pq().PQgetvalue(result_.get(), row_, column),
                       pq().PQgetlength(result_.get(), row_, column), dateStyle_);
    }

private:
    void execute()
    {
        const int count = int(params_.size());
        std::vector<const char*> values(count);
        std::vector<int> lengths(count), formats(count);
        for (int i = 0; i < count; ++i) {
            values[i] = params_[i].null ? nullptr : params_[i].data.constData();
            lengths[i] = int(params_[i].data.size());
            formats[i] = params_[i].binary ? 1 : 0;
        }
        PGconn* conn = connection_.get();
        result_ = check(conn, pq().PQexecPrepared(conn, name_.constData(), count, values.data(), lengths.data(), formats.data(), 0));
        row_ = -1;
        dateStyle_ = QString::fromLatin1(pq().PQparameterStatus(conn, "DateStyle"));
    }

    PgConnection& connection_;
    QByteArray name_;
    std::vector<int> numbers_; // the text's placeholder number of each $i
    Result description_;
    std::vector<PgParam> params_;
    Result result_;
    int row_ = -1;
    QString dateStyle_;
};

// A value of a connection string, quoted as libpq reads it.
QByteArray conninfoValue(const QString& value)
{
    QByteArray quoted = value.toUtf8();
    quoted.replace("\\", "\\\\").replace("'", "\\'");
    return "'" + quoted + "'";
}

bool isConnectionString(const QString& server)
{
    return server.contains(QLatin1Char('=')) || server.startsWith(QLatin1String("postgresql://"))
           || server.startsWith(QLatin1String("postgres://"));
}

// The passwords a connection string holds, so that no message repeats them.
QStringList passwordsIn(const QByteArray& conninfo)
{
    QStringList passwords;
    PQconninfoOption* options = pq().PQconninfoParse(conninfo.constData(), nullptr);
    for (PQconninfoOption* option = options; option && option->keyword; ++option)
        if (option->val && *option->val && qstrcmp(option->keyword, "password") == 0)
            passwords << QString::fromUtf8(option->val);
    pq().PQconninfoFree(options);
    return passwords;
}

} // namespace

PgConnection::PgConnection(pg_conn* conn, bool owned) : conn_(conn), owned_(owned)
{
    QString refusal;
    if (!conn_ || pq().PQstatus(conn_) != CONNECTION_OK)
        refusal = QStringLiteral("A conexão com o servidor de banco de dados não está aberta.");
    else if (qstrcmp(pq().pg_encoding_to_char(pq().PQclientEncoding(conn_)), "UTF8") != 0)
        refusal = QStringLiteral("A conexão com o servidor de banco de dados usa a codificação %1; o módulo precisa de UTF8 (client_encoding).")
                      .arg(QString::fromLatin1(pq().pg_encoding_to_char(pq().PQclientEncoding(conn_))));
    if (refusal.isEmpty())
        return;
    if (owned_)
        pq().PQfinish(conn_);
    throw EDatabaseError(refusal);
}

PgConnection::~PgConnection()
{
    if (owned_)
        pq().PQfinish(conn_);
}

std::unique_ptr<DriverStatement> PgConnection::prepare(const QString& sql, qsizetype& offset)
{
    const auto statement = nextPgStatement(sql, offset);
    if (!statement)
        return nullptr;
    deallocateStale();
    QByteArray name = newStatementName();
    check(conn_, pq().PQprepare(conn_, name.constData(), statement->text.toUtf8().constData(), 0, nullptr));
    Result description;
    try {
        description = check(conn_, pq().PQdescribePrepared(conn_, name.constData()));
    } catch (...) {
        discardStatement(name);
        throw;
    }
    return std::make_unique<PgStatement>(*this, std::move(name), statement->numbers, std::move(description));
}

void PgConnection::exec(const char* sql)
{
    check(conn_, pq().PQexec(conn_, sql));
}

void PgConnection::beginBlock()
{
    deallocateStale();
    const bool own = pq().PQtransactionStatus(conn_) == PQTRANS_IDLE;
    // Read committed: a statement that waited for a row lock then sees what the other
    // workstation committed, so a block reads the boxes as they are once they are its own.
    exec(own ? "BEGIN ISOLATION LEVEL READ COMMITTED" : "SAVEPOINT kavro_block");
    blocks_.push_back(own);
}

void PgConnection::commitBlock()
{
    if (blocks_.empty())
        throw EDatabaseError(QStringLiteral("Nenhum bloco aberto na conexão para confirmar."));
    const bool own = blocks_.back();
    blocks_.pop_back();
    if (!own) {
        exec("RELEASE SAVEPOINT kavro_block");
        return;
    }
    // COMMIT of a failed transaction answers ROLLBACK without an error: that is no success.
    const Result result = check(conn_, pq().PQexec(conn_, "COMMIT"));
    if (qstrcmp(pq().PQcmdStatus(result.get()), "ROLLBACK") == 0)
        throw EDatabaseError(QStringLiteral("O servidor de banco de dados desfez a transação em vez de confirmá-la."));
}

void PgConnection::rollbackBlock()
{
    if (blocks_.empty())
        return;
    const bool own = blocks_.back();
    blocks_.pop_back();
    if (own) {
        exec("ROLLBACK");
    } else {
        exec("ROLLBACK TO SAVEPOINT kavro_block");
        exec("RELEASE SAVEPOINT kavro_block");
    }
    deallocateStale();
}

void PgConnection::discardStatement(const QByteArray& name)
{
    stale_.push_back(name);
    deallocateStale();
}

void PgConnection::deallocateStale()
{
    if (stale_.empty() || pq().PQstatus(conn_) != CONNECTION_OK)
        return;
    const PGTransactionStatusType status = pq().PQtransactionStatus(conn_);
    if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)
        return;
    for (const QByteArray& name : stale_)
        pq().PQclear(pq().PQexec(conn_, ("DEALLOCATE \"" + name + "\"").constData()));
    stale_.clear();
}

std::unique_ptr<DriverConnection> openPostgres(const ParamList& params)
{
    const QString server = params.value(QStringLiteral("SERVER NAME")).trimmed();
    if (server.isEmpty())
        throw EDatabaseError(QStringLiteral("Servidor do banco de dados não configurado (SERVER NAME)."));
    const QByteArray conninfo = isConnectionString(server) ? server.toUtf8() : "service=" + conninfoValue(server);
    char* parseError = nullptr;
    PQconninfoOption* parsed = pq().PQconninfoParse(conninfo.constData(), &parseError);
    pq().PQfreemem(parseError); // it may quote the text, password and all
    if (!parsed)
        throw EDatabaseError(QStringLiteral("Configuração SERVER NAME inválida: não é uma cadeia de conexão do PostgreSQL."));
    pq().PQconninfoFree(parsed);

    const QByteArray user = params.value(QStringLiteral("USER NAME")).toUtf8();
    const QByteArray password = params.value(QStringLiteral("PASSWORD")).toUtf8();
    std::vector<const char*> keywords{"dbname"};
    std::vector<const char*> values{conninfo.constData()};
    if (!user.isEmpty()) {
        keywords.push_back("user");
        values.push_back(user.constData());
    }
    if (!password.isEmpty()) {
        keywords.push_back("password");
        values.push_back(password.constData());
    }
    keywords.insert(keywords.end(), {"client_encoding", "application_name", nullptr});
    values.insert(values.end(), {"UTF8", "kavro_expedicao", nullptr});

    PGconn* conn = pq().PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!conn)
        throw EDatabaseError(QStringLiteral("Não foi possível conectar ao servidor de banco de dados: memória insuficiente."));
    if (pq().PQstatus(conn) != CONNECTION_OK) {
        QString message = QString::fromUtf8(pq().PQerrorMessage(conn)).trimmed();
        pq().PQfinish(conn);
        QStringList secrets = passwordsIn(conninfo);
        if (!password.isEmpty())
            secrets << QString::fromUtf8(password);
        for (const QString& secret : secrets)
            message.replace(secret, QStringLiteral("***"));
        throw EDatabaseError(QStringLiteral("Não foi possível conectar ao servidor de banco de dados: %1").arg(message),
                             QStringLiteral("08001"));
    }
    // the module writes no log: the server's notices go nowhere
    pq().PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    return std::make_unique<PgConnection>(conn, true);
}

} // namespace kavro::db
