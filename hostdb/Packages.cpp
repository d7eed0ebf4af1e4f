#include "Packages.h"

#include "Credentials.h"
#include "HostDatabase.h"
#include "OracleText.h"
#include "Sql.h"

#include <cerrno>
#include <cmath>
#include <array>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace kavro::hostdb {

namespace {

using Args = sqlite3_value**;

// The statements that the functions called on every row of a statement run (the shipment calls
// sysdate and nextval once per box): prepared once per connection and kept, instead of parsed
// and planned again at every call, which cost more than the rows' own work.
class KeptStatements {
public:
    enum Which { ClockOffset, ClockFixed, NextValue, UpdateItem, Count };

    explicit KeptStatements(sqlite3* db) : db_(db) {}
    ~KeptStatements() { finalize(); }
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;

    // The statement, prepared on its first use.
    sql::Statement use(Which which)
    {
        static constexpr std::array<std::string_view, Count> kTexts = {
            "select value from main.host_setting where name = 'clock_offset_seconds'",
            "select value from main.host_setting where name = 'clock_fixed'",
            "update kavro_ven.host_sequence set last_value = last_value + increment_by "
            "where name = ?1 returning last_value",
            R"(update kavro_ven.item_pedido
               set quantidade_expedida = (select count(*) from kavro_ven.item_pedido_lote l
                                           where l.sequencial_item_pedido = ?1),
                   peso_expedido = (select coalesce(sum(l.peso), 0)
                                      from kavro_ven.item_pedido_lote l
                                     where l.sequencial_item_pedido = ?1)
             where sequencial_item_pedido = ?1)",
        };
        sqlite3_stmt*& kept = statements_[which];
        const std::string_view text = kTexts[which];
        // a statement already running (a function called again from within its own work) is
        // left alone: this call gets one of its own
        if (kept && sqlite3_stmt_busy(kept))
            return sql::Statement(db_, text);
        if (!kept) {
            if (sqlite3_prepare_v3(db_, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                   &kept, nullptr)
                != SQLITE_OK)
                throw HostDbError(sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
        }
        return sql::Statement(db_, kept);
    }

    void finalize()
    {
        for (sqlite3_stmt*& kept : statements_) {
            sqlite3_finalize(kept);
            kept = nullptr;
        }
    }

    // A connection with statements of its own still prepared would refuse sqlite3_close: they
    // are finalized as the connection begins to close, before it looks for such statements.
    static int onClose(unsigned event, void* self, void*, void*)
    {
        if (event == SQLITE_TRACE_CLOSE)
            static_cast<KeptStatements*>(self)->finalize();
        return 0;
    }

    static void destroy(void* self) { delete static_cast<KeptStatements*>(self); }

private:
    sqlite3* db_;
    std::array<sqlite3_stmt*, Count> statements_{};
};

KeptStatements& keptStatements(sqlite3_context* ctx)
{
    return *static_cast<KeptStatements*>(sqlite3_user_data(ctx));
}

// Runs a function body; any exception becomes the statement's error with its message, since
// nothing may be thrown through SQLite's C frames.
template <typename Body>
void guarded(sqlite3_context* ctx, Body body)
{
    try {
        body();
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "erro desconhecido em função do host", -1);
    }
}

sqlite3* dbOf(sqlite3_context* ctx)
{
    return sqlite3_context_db_handle(ctx);
}

std::string textOf(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string();
}

// Oracle converts a number to text without a trailing ".0".
std::string oracleText(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(v);
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return std::to_string(static_cast<long long>(d));
    }
    return textOf(v);
}

std::string upperAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// A numeric argument as Oracle's PL/SQL would take it; text that is not a number fails.
void requireNumber(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return;
    const int type = sqlite3_value_numeric_type(v);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        throw HostDbError("ORA-06502: PL/SQL: numeric or value error: character to number "
                          "conversion error");
}

void bindValue(sql::Statement& s, int index, sqlite3_value* v)
{
    sqlite3_bind_value(s.get(), index, v);
}

// --- KAVRO -------------------------------------------------------------------------------

void setNlsParameters(sqlite3_context* ctx, int, Args)
{
    guarded(ctx, [&] {
        sql::exec(dbOf(ctx), R"(insert or replace into kavro.nls_session_parameters values
            ('NLS_LANGUAGE', 'BRAZILIAN PORTUGUESE'),
            ('NLS_TERRITORY', 'BRAZIL'),
            ('NLS_DATE_FORMAT', 'DD/MM/RRRR'),
            ('NLS_DATE_LANGUAGE', 'BRAZILIAN PORTUGUESE'),
            ('NLS_NUMERIC_CHARACTERS', ',.'),
            ('NLS_CURRENCY', 'R$'),
            ('NLS_ISO_CURRENCY', 'BRAZIL'),
            ('NLS_SORT', 'WEST_EUROPEAN'),
            ('NLS_COMP', 'BINARY'))");
        sqlite3_result_null(ctx);
    });
}

// SET ROLE r IDENTIFIED BY p: enables r alone for this session, as Oracle does.
void setRole(sqlite3_context* ctx, int, Args argv)
{
    guarded(ctx, [&] {
        sqlite3* db = dbOf(ctx);
        const std::string role = upperAscii(textOf(argv[0]));
        sql::Statement find(db, "select name, salt, hash, iterations from main.host_role "
                                "where name = ?1");
        find.bind(1, role);
        if (!find.step())
            throw HostDbError("ORA-01924: role '" + role + "' not granted or does not exist");
        const std::string name = find.text(0);
        const PasswordHash stored{find.text(1), find.text(2), static_cast<int>(find.integer(3))};
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL
            || !verifyPassword(textOf(argv[1]), stored))
            throw HostDbError("ORA-01979: missing or invalid password for role '" + role + "'");
        sql::exec(db, "delete from kavro.session_roles");
        sql::Statement enable(db, "insert into kavro.session_roles (role) values (?1)");
        enable.bind(1, upperAscii(name)).run();
        sqlite3_result_null(ctx);
    });
}

void setEmpresa(sqlite3_context* ctx, int, Args argv)
{
    guarded(ctx, [&] {
        requireNumber(argv[0]);
        sql::Statement s(dbOf(ctx), "update kavro.sessao_empresa set codigo_empresa = ?1");
        bindValue(s, 1, argv[0]);
        s.run();
        sqlite3_result_null(ctx);
    });
}

void getEmpresa(sqlite3_context* ctx, int, Args)
{
    guarded(ctx, [&] {
        sql::Statement s(dbOf(ctx), "select codigo_empresa from kavro.sessao_empresa");
        if (s.step())
            sqlite3_result_value(ctx, sqlite3_column_value(s.get(), 0));
        else
            sqlite3_result_null(ctx);
    });
}

void mensagemErro(sqlite3_context* ctx, int, Args argv)
{
    guarded(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        const std::string wording = errorWording(textOf(argv[0]));
        sqlite3_result_text(ctx, wording.data(), static_cast<int>(wording.size()),
                            SQLITE_TRANSIENT);
    });
}

// --- Oracle built-ins --------------------------------------------------------------------

void raiseApplicationError(sqlite3_context* ctx, int, Args argv)
{
    guarded(ctx, [&] {
        const std::string message =
            applicationErrorMessage(sqlite3_value_int64(argv[0]), textOf(argv[1]));
        sqlite3_result_error(ctx, message.data(), static_cast<int>(message.size()));
    });
}

// Fails the statement with one of Oracle's own errors, for SQLite forms of blocks that must fail
// where Oracle fails by itself (a single-row subquery that finds two rows, say).
void raiseOracleError(sqlite3_context* ctx, int, Args argv)
{
    guarded(ctx, [&] {
        const std::string message = oracleErrorMessage(sqlite3_value_int64(argv[0]), textOf(argv[1]));
        sqlite3_result_error(ctx, message.data(), static_cast<int>(message.size()));
    });
}

void lpadFunction(sqlite3_context* ctx, int argc, Args argv)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i) {
            if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
                sqlite3_result_null(ctx);
                return;
            }
        }
        requireNumber(argv[1]);
        const double wanted = std::trunc(sqlite3_value_double(argv[1]));
        const int limit = sqlite3_limit(dbOf(ctx), SQLITE_LIMIT_LENGTH, -1);
        if (wanted > limit) {
            sqlite3_result_error_toobig(ctx);
            return;
        }
        const std::string pad = argc > 2 ? oracleText(argv[2]) : std::string(" ");
        const auto result = lpad(oracleText(argv[0]), static_cast<long long>(wanted), pad);
        if (!result)
            sqlite3_result_null(ctx);
        else if (result->size() > static_cast<std::size_t>(limit))
            sqlite3_result_error_toobig(ctx);
        else
            sqlite3_result_text(ctx, result->data(), static_cast<int>(result->size()),
                                SQLITE_TRANSIENT);
    });
}

std::time_t clockOffset(KeptStatements& kept)
{
    sql::Statement s = kept.use(KeptStatements::ClockOffset);
    if (!s.step() || s.isNull(0))
        return 0;
    const std::string text = s.text(0);
    char* end = nullptr;
    errno = 0;
    const long long offset = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE)
        throw HostDbError("Configuração clock_offset_seconds inválida no banco de dados do "
                          "host: \""
                          + text + "\"");
    return static_cast<std::time_t>(offset);
}

// The host setting clock_fixed stops the server's clock at one moment ("YYYY-MM-DD HH:MM:SS",
// local time), so that a time rule can be shown and tested to the second.
std::optional<std::time_t> clockFixed(KeptStatements& kept)
{
    sql::Statement s = kept.use(KeptStatements::ClockFixed);
    if (!s.step() || s.isNull(0))
        return std::nullopt;
    const std::string text = s.text(0);
    std::tm fixed{};
    std::istringstream in(text);
    in >> std::get_time(&fixed, "%Y-%m-%d %H:%M:%S");
    if (in.fail())
        throw HostDbError("Configuração clock_fixed inválida no banco de dados do host: \"" + text + "\"");
    fixed.tm_isdst = -1;
    return std::mktime(&fixed);
}

// The server's clock, local time (or the fixed moment of clock_fixed), moved by the host
// setting clock_offset_seconds.
void sysdate(sqlite3_context* ctx, int, Args)
{
    guarded(ctx, [&] {
        KeptStatements& kept = keptStatements(ctx);
        const std::time_t base = clockFixed(kept).value_or(std::time(nullptr));
        const std::time_t now = base + clockOffset(kept);
        std::tm local{};
        if (!localtime_r(&now, &local))
            throw HostDbError("relógio do servidor fora do intervalo");
        char text[32];
        const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        sqlite3_result_text(ctx, text, static_cast<int>(n), SQLITE_TRANSIENT);
    });
}

// --- KAVRO_VEN ---------------------------------------------------------------------------

void nextval(sqlite3_context* ctx, int, Args)
{
    guarded(ctx, [&] {
        static constexpr char kSequence[] = "SQ_ITEM_PEDIDO_LOTE";
        sql::Statement s = keptStatements(ctx).use(KeptStatements::NextValue);
        s.bind(1, std::string(kSequence));
        if (!s.step())
            throw HostDbError(std::string("ORA-02289: sequence does not exist: ") + kSequence);
        const std::int64_t value = s.integer(0);
        s.run();
        sqlite3_result_int64(ctx, value);
    });
}

// Brings an order item up to date with the boxes shipped against it.
void atualizaItemPedido(sqlite3_context* ctx, int, Args argv)
{
    guarded(ctx, [&] {
        requireNumber(argv[0]);
        sql::Statement s = keptStatements(ctx).use(KeptStatements::UpdateItem);
        bindValue(s, 1, argv[0]);
        s.run();
        sqlite3_result_null(ctx);
    });
}

// --- KAVRO_FIS ---------------------------------------------------------------------------

void gravaInconsistencia(sqlite3_context* ctx, int, Args)
{
    guarded(ctx, [&] {
        sql::exec(dbOf(ctx), R"(insert into kavro_fis.inconsistencia_contabilizacao
                (codigo_empresa, data, chave, especie, documento, descricao_erro)
            select codigo_empresa, data, chave, especie, documento, descricao_erro
              from kavro_fis.inconsistencia_pendente)");
        sqlite3_result_null(ctx);
    });
}

void zeraInconsistencia(sqlite3_context* ctx, int, Args)
{
    guarded(ctx, [&] {
        sql::exec(dbOf(ctx), "delete from kavro_fis.inconsistencia_pendente");
        sqlite3_result_null(ctx);
    });
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

void add(sqlite3* db, const char* name, int argc, Function f, bool pure = false,
         void* data = nullptr, void (*destroy)(void*) = nullptr)
{
    const int flags = SQLITE_UTF8 | (pure ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
    if (sqlite3_create_function_v2(db, name, argc, flags, data, f, nullptr, nullptr, destroy)
        != SQLITE_OK)
        throw HostDbError(std::string("não foi possível registrar a função ") + name + ": "
                          + sqlite3_errmsg(db));
}

} // namespace

void registerHostFunctions(sqlite3* db)
{
    // The functions that share the kept statements are registered together; sysdate owns them
    // (SQLite deletes them with it, when the connection closes or the functions are registered
    // again).
    auto kept = std::make_unique<KeptStatements>(db);
    KeptStatements* shared = kept.get();
    add(db, "sysdate", 0, sysdate, false, kept.release(), KeptStatements::destroy);
    sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, KeptStatements::onClose, shared);

    add(db, "kavro.set_nls_parameters", 0, setNlsParameters);
    add(db, "kavro.set_role", 2, setRole);
    add(db, "kavro.pkg_kavro.set_empresa", 1, setEmpresa);
    add(db, "kavro.pkg_kavro.get_empresa", 0, getEmpresa);
    add(db, "kavro.pkg_erro.mensagem_erro", 1, mensagemErro, true);
    add(db, "raise_application_error", 2, raiseApplicationError);
    add(db, "raise_oracle_error", 2, raiseOracleError);
    add(db, "lpad", 2, lpadFunction, true);
    add(db, "lpad", 3, lpadFunction, true);
    add(db, "kavro_ven.sq_item_pedido_lote.nextval", 0, nextval, false, shared);
    add(db, "kavro_ven.pkg_item_pedido_lote.atualiza_item_pedido", 1, atualizaItemPedido, false,
        shared);
    add(db, "kavro_fis.pkg_inconsistencia_contabil.grava_inconsistencia", 0,
        gravaInconsistencia);
    add(db, "kavro_fis.pkg_inconsistencia_contabil.zera_inconsistencia", 0, zeraInconsistencia);
}

void forgetKeptStatements(sqlite3* db)
{
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    for (const auto& [name, argc] : {std::pair{"kavro_ven.sq_item_pedido_lote.nextval", 0},
                                     std::pair{"kavro_ven.pkg_item_pedido_lote.atualiza_item_pedido", 1},
                                     std::pair{"sysdate", 0}})
        sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace kavro::hostdb
