-- The host's schemas on a PostgreSQL server: the tables of the embedded host database, with
-- Oracle's types as PostgreSQL has them (NUMBER numeric, VARCHAR2 varchar, DATE a timestamp to
-- the second). What the embedded database keeps in its main file lives in the schema kavro.

create schema kavro;
create schema kavro_ven;
create schema kavro_fin;
create schema kavro_fis;
create schema kavro_pcp;
create schema kavro_mat;

create table kavro.dual (dummy varchar(1));
insert into kavro.dual values ('X');
create table kavro.host_setting (
    name varchar(128) not null,
    value varchar(4000));
create unique index host_setting_name on kavro.host_setting (upper(name));
-- The roles that SET ROLE enables: the server's role each name stands for, the one login that
-- may enable it, and its password as a salted bcrypt hash. No one but the owner reads this
-- table: kavro.set_role checks a password through a function of the owner.
create table kavro.host_role (
    name varchar(128) primary key,
    pg_role name not null,
    usuario name not null,
    hash varchar(128) not null);

create table kavro_ven.produto (
    sequencial_produto numeric primary key,
    codigo_produto varchar(20) not null,
    descricao varchar(200) not null);
create table kavro_ven.pedido (
    sequencial_pedido numeric primary key,
    sequencial_romaneio numeric,
    codigo_empresa numeric not null,
    situacao varchar(1) not null,
    codigo_cliente numeric not null,
    data_pedido timestamp(0));
create table kavro_ven.item_pedido (
    sequencial_item_pedido numeric primary key,
    sequencial_pedido numeric not null references kavro_ven.pedido (sequencial_pedido),
    sequencial_produto numeric not null references kavro_ven.produto (sequencial_produto),
    quantidade numeric not null default 0,
    quantidade_expedida numeric not null default 0,
    peso_expedido numeric not null default 0);
create index item_pedido_pedido on kavro_ven.item_pedido (sequencial_pedido);
-- A shipped box's item is kept by the shipped-box triggers (triggers.sql) rather than by a foreign
-- key: a key checks each row, a shipment's thousands of rows name a handful of items.
create table kavro_ven.item_pedido_lote (
    id_item_pedido_lote numeric primary key,
    sequencial_item_pedido numeric not null,
    id_lote varchar(20),
    peso numeric,
    numero_caixa varchar(20),
    data_producao timestamp(0),
    sequencial_produto numeric,
    quantidade numeric,
    data_movimentacao timestamp(0),
    codigo_almoxarifado numeric,
    nome_terminal varchar(60),
    tara numeric);
create index item_pedido_lote_item on kavro_ven.item_pedido_lote (sequencial_item_pedido);
create index item_pedido_lote_caixa on kavro_ven.item_pedido_lote (numero_caixa);
create sequence kavro_ven.sq_item_pedido_lote;

create table kavro_fin.cliente (
    codigo_cliente numeric primary key,
    razao_social varchar(150) not null,
    cidade varchar(60),
    uf varchar(2),
    ativo varchar(1) not null default 'S' check (ativo in ('S', 'N')),
    cnpj varchar(14));

create table kavro_fis.empresa (
    codigo_empresa numeric primary key,
    razao_social varchar(150) not null);
create table kavro_fis.inconsistencia_contabilizacao (
    codigo_empresa numeric,
    data timestamp(0),
    chave numeric,
    especie varchar(60),
    documento varchar(60),
    descricao_erro varchar(4000));
create table kavro_fis.inconsistencia_pendente (like kavro_fis.inconsistencia_contabilizacao);

-- A box's row is updated when it is shipped and again when the shipment is reversed. Half of
-- each page is left free for those updates, so that the new version stays on its page and the
-- indexes, which name no updated column, are not touched (a heap-only update). A shipment takes
-- a production run's boxes, whose rows lie together: every row of a page gets its new version at
-- once, and all of them fit only in half a page. With a fifth free, four in five moved to new
-- pages at the table's end, with new entries in both indexes, and 5,000 fresh boxes took 40 ms
-- to mark instead of 16. The table takes 71 MB for 400,000 boxes instead of 45, which the
-- moved rows at a fifth free came to as well once the boxes were shipped.
create table kavro_pcp.lote_entrada (
    id_lote_entrada numeric primary key,
    numero_caixa varchar(20) not null,
    codigo_almoxarifado numeric not null,
    expedido numeric not null default 0,
    cancelado numeric not null default 0,
    peso numeric,
    sequencial_produto numeric not null,
    data_impressa timestamp(0),
    tara_total numeric)
    with (fillfactor = 50);
create unique index lote_entrada_caixa on kavro_pcp.lote_entrada (numero_caixa);

create table kavro_mat.almoxarifado (
    codigo_almoxarifado numeric primary key,
    codigo_empresa numeric not null,
    descricao varchar(100));
