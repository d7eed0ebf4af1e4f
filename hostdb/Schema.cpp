/*
 * Creates the tables, indexes and triggers of the host database, which is spread over the main
 * file and one attached schema per area. createPersistentObjects builds the lasting tables once
 * and then stamps each file; createSessionObjects adds the session tables and temporary triggers,
 * and can be run again on the same connection. The schemas have to be attached before either runs,
 * and the triggers need the lasting tables to exist. The functions in Packages.cpp read and write
 * these tables by name, so a renamed column has to change there too.
 */
#include "Schema.h"

#include "HostDatabase.h"
#include "Sql.h"

#include <string>

namespace kavro::hostdb {

namespace {

// Names compare without regard to ASCII case, so "Clock_Fixed" and "clock_fixed" are the same row.
// A null value in host_setting counts as unset for sysdate. set_role reads salt, hash and
// iterations from host_role to check a password.
constexpr const char* kMainTables = R"(
create table main.dual (dummy VARCHAR2(1));
insert into main.dual values ('X');
create table main.host_setting (
    name VARCHAR2(128) primary key collate nocase,
    value VARCHAR2(4000));
create table main.host_user (
    name VARCHAR2(128) primary key collate nocase,
    salt VARCHAR2(64) not null,
    hash VARCHAR2(128) not null,
    iterations NUMBER not null);
create table main.host_role (
    name VARCHAR2(128) primary key collate nocase,
    salt VARCHAR2(64) not null,
    hash VARCHAR2(128) not null,
    iterations NUMBER not null);
)";

// quantidade_expedida and peso_expedido are derived: atualiza_item_pedido recounts the item's rows
// in item_pedido_lote and sums their peso, so boxes of 12.5 and null give 2 and 12.5. Inserting a
// box does not refresh them by itself. nextval adds increment_by to last_value and returns the
// sum, so the row starting at 0 yields 1 first; without that row it fails with ORA-02289.
constexpr const char* kVenTables = R"(
create table kavro_ven.produto (
    sequencial_produto NUMBER primary key,
    codigo_produto VARCHAR2(20) not null,
    descricao VARCHAR2(200) not null);
create table kavro_ven.pedido (
    sequencial_pedido NUMBER primary key,
    sequencial_romaneio NUMBER,
    codigo_empresa NUMBER not null,
    situacao VARCHAR2(1) not null,
    codigo_cliente NUMBER not null,
    data_pedido DATE);
create table kavro_ven.item_pedido (
    sequencial_item_pedido NUMBER primary key,
    sequencial_pedido NUMBER not null references pedido (sequencial_pedido),
    sequencial_produto NUMBER not null references produto (sequencial_produto),
    quantidade NUMBER not null default 0,
    quantidade_expedida NUMBER not null default 0,
    peso_expedido NUMBER not null default 0);
create index kavro_ven.item_pedido_pedido on item_pedido (sequencial_pedido);
create table kavro_ven.item_pedido_lote (
    id_item_pedido_lote NUMBER primary key,
    sequencial_item_pedido NUMBER not null references item_pedido (sequencial_item_pedido),
    id_lote VARCHAR2(20),
    peso NUMBER,
    numero_caixa VARCHAR2(20),
    data_producao DATE,
    sequencial_produto NUMBER,
    quantidade NUMBER,
    data_movimentacao DATE,
    codigo_almoxarifado NUMBER,
    nome_terminal VARCHAR2(60),
    tara NUMBER);
create index kavro_ven.item_pedido_lote_item on item_pedido_lote (sequencial_item_pedido);
create index kavro_ven.item_pedido_lote_caixa on item_pedido_lote (numero_caixa);
create table kavro_ven.host_sequence (
    name VARCHAR2(128) primary key collate nocase,
    last_value NUMBER not null,
    increment_by NUMBER not null default 1);
insert into kavro_ven.host_sequence (name, last_value) values ('SQ_ITEM_PEDIDO_LOTE', 0);
)";

// cnpj is text so that leading zeros survive; numeric affinity would drop them. The check on ativo
// is case-sensitive and refuses 's'.
constexpr const char* kFinTables = R"(
create table kavro_fin.cliente (
    codigo_cliente NUMBER primary key,
    razao_social VARCHAR2(150) not null,
    cidade VARCHAR2(60),
    uf VARCHAR2(2),
    ativo VARCHAR2(1) not null default 'S' check (ativo in ('S', 'N')),
    cnpj VARCHAR2(14));
)";

// Both inconsistency tables have the same columns because grava_inconsistencia copies the pending
// rows across by name; a new column has to be added to both and to that statement. The copy leaves
// the pending rows in place until zera_inconsistencia deletes them, and no key stops a second copy
// from duplicating them.
constexpr const char* kFisTables = R"(
create table kavro_fis.empresa (
    codigo_empresa NUMBER primary key,
    razao_social VARCHAR2(150) not null);
create table kavro_fis.inconsistencia_contabilizacao (
    codigo_empresa NUMBER,
    data DATE,
    chave NUMBER,
    especie VARCHAR2(60),
    documento VARCHAR2(60),
    descricao_erro VARCHAR2(4000));
create table kavro_fis.inconsistencia_pendente (
    codigo_empresa NUMBER,
    data DATE,
    chave NUMBER,
    especie VARCHAR2(60),
    documento VARCHAR2(60),
    descricao_erro VARCHAR2(4000));
)";

// expedido is kept by the session triggers, which find the row by numero_caixa; the unique index
// means they change at most one row per box.
constexpr const char* kPcpTables = R"(
create table kavro_pcp.lote_entrada (
    id_lote_entrada NUMBER primary key,
    numero_caixa VARCHAR2(20) not null,
    codigo_almoxarifado NUMBER not null,
    expedido NUMBER not null default 0,
    cancelado NUMBER not null default 0,
    peso NUMBER,
    sequencial_produto NUMBER not null,
    data_impressa DATE,
    tara_total NUMBER);
create unique index kavro_pcp.lote_entrada_caixa on lote_entrada (numero_caixa);
)";

// codigo_empresa carries no references clause: empresa lives in kavro_fis, and an SQLite foreign
// key cannot reach into another attached database.
constexpr const char* kMatTables = R"(
create table kavro_mat.almoxarifado (
    codigo_almoxarifado NUMBER primary key,
    codigo_empresa NUMBER not null,
    descricao VARCHAR2(100));
)";

// Session state of the private schema. The role and national-language tables have the shape
// of Oracle's SESSION_ROLES and NLS_SESSION_PARAMETERS views.
constexpr const char* kSessionTables = R"(
create table if not exists kavro.kavro_session (
    name VARCHAR2(200),
    c_value VARCHAR2(4000),
    n_value NUMBER,
    d_value DATE);
create table if not exists kavro.clausula_in (
    caracter VARCHAR2(4000),
    numero NUMBER,
    chave NUMBER);
create table if not exists kavro.session_roles (
    role VARCHAR2(128) primary key);
create table if not exists kavro.nls_session_parameters (
    parameter VARCHAR2(30) primary key,
    value VARCHAR2(64));
create table if not exists kavro.sessao_empresa (
    codigo_empresa NUMBER);
insert into kavro.sessao_empresa select null where not exists (select 1 from kavro.sessao_empresa);
insert or ignore into kavro.nls_session_parameters values
    ('NLS_LANGUAGE', 'AMERICAN'),
    ('NLS_TERRITORY', 'AMERICA'),
    ('NLS_DATE_FORMAT', 'DD-MON-RR'),
    ('NLS_DATE_LANGUAGE', 'AMERICAN'),
    ('NLS_NUMERIC_CHARACTERS', '.,'),
    ('NLS_CURRENCY', '$'),
    ('NLS_ISO_CURRENCY', 'AMERICA'),
    ('NLS_SORT', 'BINARY'),
    ('NLS_COMP', 'BINARY');
)";

// Statements inside a trigger body may not name a schema; the table names are unique across
// the attached files, so each resolves to its own schema.
constexpr const char* kSessionTriggers = R"(
create temp trigger if not exists item_pedido_lote_expede
after insert on kavro_ven.item_pedido_lote
begin
    update lote_entrada set expedido = 1 where numero_caixa = new.numero_caixa;
end;
create temp trigger if not exists item_pedido_lote_devolve
after delete on kavro_ven.item_pedido_lote
begin
    update lote_entrada set expedido = 0
     where numero_caixa = old.numero_caixa
       and not exists (select 1 from kavro_ven.item_pedido_lote i
                        where i.numero_caixa = old.numero_caixa);
end;
)";

void markFile(sqlite3* db, const std::string& schema)
{
    sql::exec(db, "pragma " + schema + ".application_id = " + std::to_string(kApplicationId)
                      + "; pragma " + schema
                      + ".user_version = " + std::to_string(kSchemaVersion) + ";");
}

} // namespace

void createPersistentObjects(sqlite3* db)
{
    // These scripts have no "if not exists", so running them over files that already hold the
    // tables is an error.
    sql::exec(db, kMainTables);
    sql::exec(db, kVenTables);
    sql::exec(db, kFinTables);
    sql::exec(db, kFisTables);
    sql::exec(db, kPcpTables);
    sql::exec(db, kMatTables);
    // The marks come after the table scripts, so a file gets its schema version only once those
    // statements have been run.
    markFile(db, "main");
    for (const char* schema : kSchemas)
        markFile(db, schema);
}

void createSessionObjects(sqlite3* db)
{
    // Repeating this keeps the session's values: "insert or ignore" leaves NLS parameters already
    // set, and sessao_empresa gets its row only when empty. That one row must exist, because
    // set_empresa only updates and would otherwise change nothing.
    sql::exec(db, kSessionTables);
    // Temporary triggers may span attached databases, which these need to carry a change in
    // kavro_ven over to kavro_pcp. They last only as long as the connection, so each connection
    // that ships or returns boxes has to create them. If two rows hold the same numero_caixa,
    // deleting one leaves expedido at 1 and deleting the second sets it to 0.
    sql::exec(db, kSessionTriggers);
}

} // namespace kavro::hostdb
