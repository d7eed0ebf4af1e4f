-- The shipment as set-based statements run as one block: all of it or nothing. Every statement
-- reads the same cursor, kept in a temporary table of the session: the selection rows whose
-- trimmed, zero-filled text names an available box, with the order's items of the box's product
-- (how many, and the item when there is one). Being a copy, it does not change when the insert
-- below marks the boxes shipped.
-- The checks fail in the order the block makes them: an item lookup that finds two items (Oracle
-- fails the cursor itself), no box at all, the count of rows, then the first box without an item.
drop table if exists temp.expedir_reg;
create temp table expedir_reg as
with itens as materialized (
    select ip.sequencial_produto
          ,count(*) quantos
          ,min(ip.sequencial_item_pedido) sequencial_item_pedido
      from kavro_ven.item_pedido ip
          ,kavro_ven.pedido p
     where ip.sequencial_pedido = p.sequencial_pedido
       and ip.sequencial_pedido = :sequencial_pedido
     group by ip.sequencial_produto)
select c.rowid ordem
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
  from kavro.clausula_in c
  join kavro_pcp.lote_entrada l on l.numero_caixa = lpad(trim(c.caracter), 12, '0')
  join kavro_ven.produto p on p.sequencial_produto = l.sequencial_produto
  left join itens i on i.sequencial_produto = l.sequencial_produto
 where l.expedido = 0
   and l.cancelado = 0;
select case
       when exists (select 1 from temp.expedir_reg where itens > 1) then
            raise_oracle_error(-1427, 'single-row subquery returns more than one row')
       when not exists (select 1 from temp.expedir_reg) then
            raise_application_error(-20001, 'ATENÇÃO NENHUMA ETIQUETA INFORMADA ESTÁ DISPONÍVEL NO SISTEMA!')
       when (select count(*) from kavro.clausula_in) <> (select count(*) from temp.expedir_reg) then
            raise_application_error(-20001, 'ATENÇÃO QUANTIDADE DE ETIQUETAS INFORMADA DIFERENTE DA QUANTIDADE DE ETIQUETAS DISPONÍVEL NO SISTEMA!')
       when exists (select 1 from temp.expedir_reg where sequencial_item_pedido is null) then
            raise_application_error(-20001,
                (select 'ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO ' || coalesce(codigo_produto, '')
                        || ' - ' || coalesce(descricao, '') || '!'
                   from temp.expedir_reg
                  where sequencial_item_pedido is null
                  order by ordem
                  limit 1))
       end;
-- one selection row per shipped box names its item; rows without text match no box
insert into kavro.clausula_in (numero, chave)
select sequencial_item_pedido, 2
  from temp.expedir_reg
 order by ordem;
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
select "kavro_ven.sq_item_pedido_lote.nextval"()
      ,sequencial_item_pedido
      ,numero_caixa
      ,peso
      ,numero_caixa
      ,data_impressa
      ,sequencial_produto
      ,1
      ,sysdate()
      ,codigo_almoxarifado
      ,'Importacao Expedicao'
      ,tara_total
  from temp.expedir_reg
 order by ordem;
select "kavro_ven.pkg_item_pedido_lote.atualiza_item_pedido"(numero)
  from (select distinct numero from kavro.clausula_in c where c.chave = 2);
drop table temp.expedir_reg;
