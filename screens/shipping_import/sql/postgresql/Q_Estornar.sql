-- The reversal as one transaction: every shipped box of the order's items goes, whoever recorded
-- it, then every item of the order is brought up to date. The boxes are locked first, in the
-- order of their numbers, as a shipment locks them.
-- Each of the order's items finds its shipped boxes through the shipped-box table's index on the
-- item (a lookup per item: the lateral lookup, which "offset 0" keeps from being merged into a
-- join, and the delete's list of items), so the plan does not depend on what the statistics say
-- about that table: joined plainly, statistics taken before the table filled, or none, made the
-- planner read the whole table.
select count(*)
  from (select l.numero_caixa
          from kavro_pcp.lote_entrada l
         where l.numero_caixa in (select ipl.numero_caixa
                                    from kavro_ven.item_pedido ip
                                   cross join lateral (select ipl.numero_caixa
                                                         from kavro_ven.item_pedido_lote ipl
                                                        where ipl.sequencial_item_pedido = ip.sequencial_item_pedido
                                                       offset 0) ipl
                                   where ip.sequencial_pedido = :sequencial_pedido)
         order by l.numero_caixa
           for update) caixas;
delete from kavro_ven.item_pedido_lote
 where sequencial_item_pedido = any (array(select ip.sequencial_item_pedido
                                             from kavro_ven.item_pedido ip
                                            where ip.sequencial_pedido = :sequencial_pedido));
select kavro_ven."pkg_item_pedido_lote.atualiza_item_pedido"(ip.sequencial_item_pedido)
  from kavro_ven.item_pedido ip
 where ip.sequencial_pedido = :sequencial_pedido
 order by ip.sequencial_item_pedido;
