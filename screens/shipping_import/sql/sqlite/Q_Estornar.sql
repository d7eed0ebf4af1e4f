-- The reversal as one block: every shipped box of the order's items goes, whoever recorded it,
-- then every item of the order is brought up to date.
delete from kavro_ven.item_pedido_lote
 where sequencial_item_pedido in (select ip.sequencial_item_pedido
                                    from kavro_ven.item_pedido ip
                                   where ip.sequencial_pedido = :sequencial_pedido);
select "kavro_ven.pkg_item_pedido_lote.atualiza_item_pedido"(ip.sequencial_item_pedido)
  from kavro_ven.item_pedido ip
 where ip.sequencial_pedido = :sequencial_pedido;
