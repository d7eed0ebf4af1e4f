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

// COMMIT of a failed transaction answers ROLLBACK without an error: that is no success.
EDatabaseError rolledBackAtCommit()
{
    return EDatabaseError(QStringLiteral("O servidor de banco de dados desfez a transação em vez de confirmá-la."));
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

    // Queues the statement with its bound values in the connection's pipeline; false when libpq
    // refused to (its error message says why).
    bool send()
    {
        const Bound bound(params_);
        return pq().PQsendQueryPrepared(connection_.get(), name_.constData(), bound.count(), bound.values.data(),
                                        bound.lengths.data(), bound.formats.data(), 0)
               == 1;
    }

    // The statement's result, as a pipeline received it.
    void take(Result result)
    {
        result_ = std::move(result);
        row_ = -1;
        dateStyle_ = QString::fromLatin1(pq().PQparameterStatus(connection_.get(), "DateStyle"));
    }

private:
    // The bound values as libpq takes them; they point into the parameters.
    struct Bound {
        explicit Bound(const std::vector<PgParam>& params)
            : values(params.size()), lengths(params.size()), formats(params.size())
        {
            for (std::size_t i = 0; i < params.size(); ++i) {
                values[i] = params[i].null ? nullptr : params[i].data.constData();
                lengths[i] = int(params[i].data.size());
                formats[i] = params[i].binary ? 1 : 0;
            }
        }
        int count() const { return int(values.size()); }

        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
    };

    void execute()
    {
        const Bound bound(params_);
        PGconn* conn = connection_.get();
        take(check(conn, pq().PQexecPrepared(conn, name_.constData(), bound.count(), bound.values.data(),
                                             bound.lengths.data(), bound.formats.data(), 0)));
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
    const Result result = check(conn_, pq().PQexec(conn_, "COMMIT"));
    if (qstrcmp(pq().PQcmdStatus(result.get()), "ROLLBACK") == 0)
        throw rolledBackAtCommit();
}

void PgConnection::rollbackBlock()
{
    if (blocks_.empty())
        return;
    const bool own = blocks_.back();
    blocks_.pop_back();
    undoBlock(own);
    deallocateStale();
}

// Undoes a block: its transaction when it began one (`own`), its savepoint otherwise.
void PgConnection::undoBlock(bool own)
{
    if (own) {
        exec("ROLLBACK");
    } else {
        exec("ROLLBACK TO SAVEPOINT kavro_block");
        exec("RELEASE SAVEPOINT kavro_block");
    }
}

bool PgConnection::runsBlocksWhole() const
{
    // a host's connection in non-blocking mode would need the pipeline flushed by hand: its
    // blocks go statement by statement, as PQexec ignores that mode
    return pq().hasPipelineMode() && pq().PQisnonblocking(conn_) == 0;
}

// The block in libpq's pipeline mode: the start of the transaction (a savepoint inside the host's
// own), every statement and the commit are sent at once, and the server answers them in order.
// Once one fails the server skips the rest up to the pipeline's end, the commit included; the
// transaction is then rolled back as a block run statement by statement would be.
void PgConnection::runBlock(std::span<DriverStatement* const> statements)
{
    deallocateStale();
    const bool own = pq().PQtransactionStatus(conn_) == PQTRANS_IDLE;
    if (pq().PQenterPipelineMode(conn_) != 1)
        throw serverError(conn_, nullptr);
    const auto command = [this](const char* sql) {
        return pq().PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    };
    bool queued = command(own ? "BEGIN ISOLATION LEVEL READ COMMITTED" : "SAVEPOINT kavro_block");
    for (DriverStatement* statement : statements)
        queued = queued && static_cast<PgStatement*>(statement)->send();
    queued = queued && command(own ? "COMMIT" : "RELEASE SAVEPOINT kavro_block");
    // what was queued runs up to the end of the pipeline whatever happened, so that the answers
    // can be read and the pipeline left
    if (pq().PQpipelineSync(conn_) != 1) {
        EDatabaseError error = serverError(conn_, nullptr);
        pq().PQexitPipelineMode(conn_);
        throw error;
    }

    // the answers: one result per command, each followed by a null, then the pipeline's end
    const std::size_t commands = statements.size() + 2;
    Result failed; // the first command's error; the commands after it were skipped
    bool rolledBack = false;
    std::size_t index = 0;
    for (;;) {
        Result result(pq().PQgetResult(conn_));
        if (!result) {
            if (pq().PQstatus(conn_) == CONNECTION_BAD)
                throw serverError(conn_, failed.get());
            if (++index > commands)
                break; // nothing more will come: no end was queued
            continue;
        }
        const ExecStatusType status = pq().PQresultStatus(result.get());
        if (status == PGRES_PIPELINE_SYNC)
            break;
        if (status == PGRES_PIPELINE_ABORTED)
            continue;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            if (!failed)
                failed = std::move(result);
        } else if (index >= 1 && index <= statements.size()) {
            static_cast<PgStatement*>(statements[index - 1])->take(std::move(result));
        } else if (index == commands - 1) {
            rolledBack = qstrcmp(pq().PQcmdStatus(result.get()), "ROLLBACK") == 0;
        }
    }
    if (pq().PQexitPipelineMode(conn_) != 1)
        throw serverError(conn_, failed.get());
    if (!failed && !rolledBack && queued)
        return;
    // a failed transaction (or savepoint) is still open: it is undone, the block's error reported
    if (pq().PQtransactionStatus(conn_) != PQTRANS_IDLE || !own) {
        try {
            undoBlock(own);
        } catch (const EDatabaseError&) {
            // the block's own error is the one to report
        }
    }
    deallocateStale();
    if (failed)
        raiseServerError(conn_, failed.get());
    if (rolledBack)
        throw rolledBackAtCommit();
    throw serverError(conn_, nullptr);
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
