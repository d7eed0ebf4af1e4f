-- The reversal as one transaction: every shipped box of the order's items goes, whoever recorded
-- it, then every item of the order is brought up to date. The boxes are locked first, in the
-- order of their numbers, as a shipment locks them.
select count(*)
  from (select l.numero_caixa
          from kavro_pcp.lote_entrada l
         where l.numero_caixa in (select ipl.numero_caixa
                                    from kavro_ven.item_pedido_lote ipl
                                        ,kavro_ven.item_pedido ip
                                   where ipl.sequencial_item_pedido = ip.sequencial_item_pedido
                                     and ip.sequencial_pedido = :sequencial_pedido)
         order by l.numero_caixa
           for update) caixas;
delete from kavro_ven.item_pedido_lote
 where sequencial_item_pedido in (select ip.sequencial_item_pedido
                                    from kavro_ven.item_pedido ip
                                   where ip.sequencial_pedido = :sequencial_pedido);
select kavro_ven."pkg_item_pedido_lote.atualiza_item_pedido"(ip.sequencial_item_pedido)
  from kavro_ven.item_pedido ip
 where ip.sequencial_pedido = :sequencial_pedido
 order by ip.sequencial_item_pedido;
