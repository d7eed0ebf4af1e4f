-- The shipment as set-based statements run as one transaction: all of it or nothing.
-- It reads the session's own selection table, made first if the session has none yet (the
-- screen writes the boxes there right before). The gather writes, into a temporary table that
-- every later statement reads, the selection rows whose trimmed, zero-filled text names an available box, with the order's items
-- of the box's product (how many, and the item when there is one). It locks each box as it finds
-- it, in the order of the box numbers, so that two workstations never wait for each other in a
-- circle. A box that another workstation is shipping at that moment is waited for; once that
-- shipment has committed the box is no longer available, the lookup drops it, and the checks
-- below fail with this block's own error.
-- Each selection row looks its box up by the box numbers' unique index (the lateral lookup with
-- its limit, which a box number's uniqueness makes no limit at all, keeps the planner to that
-- order): joined plainly, a table whose statistics are missing or stale was read whole once per
-- selection row, and 1,000 boxes took seconds.
-- The checks fail in the order the block makes them: an item lookup that finds two items (Oracle
-- fails the cursor itself), no box at all, the count of rows, then the first box without an item.
-- The gathered rows go to a scratch table of the session's own, made at its first shipment and
-- emptied at the start of every shipment, as the selection table is (kavro.trunca_temporaria_grande).
-- (Made anew and dropped at each shipment, it wrote and removed a score of rows of the catalog,
-- which every session shares; emptied at every commit, it was truncated by every transaction
-- of the session that touched a temporary table, each check's among them.)
select kavro.prepara_clausula_in();
set local client_min_messages = warning;
create temp table if not exists kavro_expedir_reg (
    ordem bigint,
    codigo_almoxarifado numeric,
    peso numeric,
    numero_caixa varchar(20),
    sequencial_produto numeric,
    data_impressa timestamp(0),
    tara_total numeric,
    itens bigint,
    sequencial_item_pedido numeric,
    codigo_produto varchar(20),
    descricao varchar(200));
select kavro.trunca_temporaria_grande('pg_temp.kavro_expedir_reg');
delete from pg_temp.kavro_expedir_reg;
insert into kavro_expedir_reg
with itens as materialized (
    select ip.sequencial_produto
          ,count(*) quantos
          ,min(ip.sequencial_item_pedido) sequencial_item_pedido
      from kavro_ven.item_pedido ip
          ,kavro_ven.pedido p
     where ip.sequencial_pedido = p.sequencial_pedido
       and ip.sequencial_pedido = :sequencial_pedido
     group by ip.sequencial_produto)
select c.ordem
      ,l.codigo_almoxarifado
      ,l.peso
      ,l.numero_caixa
      ,l.sequencial_produto
      ,l.data_impressa
      ,l.tara_total
      ,coalesce(i.quantos, 0) itens
      ,i.sequencial_item_pedido
      ,p.codigo_produto
      ,p.descricao
  from (select c.ordem
              ,lpad(nullif(trim(c.caracter), ''), 12, '0') numero_caixa
          from pg_temp.clausula_in c
         order by numero_caixa) c
 cross join lateral (select l.*
                       from kavro_pcp.lote_entrada l
                      where l.numero_caixa = c.numero_caixa
                        and l.expedido = 0
                        and l.cancelado = 0
                      limit 1
                        for update) l
  join kavro_ven.produto p on p.sequencial_produto = l.sequencial_produto
  left join itens i on i.sequencial_produto = l.sequencial_produto;
select case
       when exists (select 1 from kavro_expedir_reg where itens > 1) then
            kavro.raise_oracle_error(-1427, 'single-row subquery returns more than one row')
       when not exists (select 1 from kavro_expedir_reg) then
            kavro.raise_application_error(-20001, 'ATENÇÃO NENHUMA ETIQUETA INFORMADA ESTÁ DISPONÍVEL NO SISTEMA!')
       when (select count(*) from pg_temp.clausula_in) <> (select count(*) from kavro_expedir_reg) then
            kavro.raise_application_error(-20001, 'ATENÇÃO QUANTIDADE DE ETIQUETAS INFORMADA DIFERENTE DA QUANTIDADE DE ETIQUETAS DISPONÍVEL NO SISTEMA!')
       when exists (select 1 from kavro_expedir_reg where sequencial_item_pedido is null) then
            kavro.raise_application_error(-20001,
                (select 'ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO ' || coalesce(codigo_produto, '')
                        || ' - ' || coalesce(descricao, '') || '!'
                   from kavro_expedir_reg
                  where sequencial_item_pedido is null
                  order by ordem
                  limit 1))
       end;
-- one selection row per shipped box names its item; rows without text match no box
insert into pg_temp.clausula_in (numero, chave)
select sequencial_item_pedido, 2
  from kavro_expedir_reg
 order by ordem;
-- the sequence is drawn after the sort, so the keys follow the order the boxes were read in
insert into kavro_ven.item_pedido_lote
      (id_item_pedido_lote
      ,sequencial_item_pedido
      ,id_lote
      ,peso
      ,numero_caixa
      ,data_producao
      ,sequencial_produto
      ,quantidade
      ,data_movimentacao
      ,codigo_almoxarifado
      ,nome_terminal
      ,tara)
select nextval('kavro_ven.sq_item_pedido_lote')
      ,sequencial_item_pedido
      ,numero_caixa
      ,peso
      ,numero_caixa
      ,data_impressa
      ,sequencial_produto
      ,1
      ,(select kavro.sysdate())
      ,codigo_almoxarifado
      ,'Importacao Expedicao'
      ,tara_total
  from kavro_expedir_reg
 order by ordem;
-- the items in the order of their numbers, the order in which every block locks them
select kavro_ven."pkg_item_pedido_lote.atualiza_item_pedido"(numero)
  from (select distinct numero from pg_temp.clausula_in c where c.chave = 2) i
 order by numero;
