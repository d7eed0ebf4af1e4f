-- The order's shipped boxes by product. Each of the order's items counts and weighs its own boxes
-- through the shipped-box table's index on the item (the lateral lookup, which its aggregate keeps
-- a lookup per item), so the plan does not depend on what the statistics say about that table:
-- joined plainly, statistics taken before the table filled, or none, made the planner read the
-- whole table at every call. An item without boxes adds no row, as in the plain join.
select pr.codigo_produto
      ,pr.descricao
      ,sum(b.caixas)::bigint caixas
      ,sum(b.peso) peso_liquido
      ,sum(b.tara) tara
      ,sum(b.peso) + sum(b.tara) peso_bruto
  from kavro_ven.item_pedido i
  join kavro_ven.produto pr on pr.sequencial_produto = i.sequencial_produto
 cross join lateral (select count(*) caixas
                           ,sum(ipl.peso) peso
                           ,sum(ipl.tara) tara
                       from kavro_ven.item_pedido_lote ipl
                      where ipl.sequencial_item_pedido = i.sequencial_item_pedido) b
 where i.sequencial_pedido = :sequencial_pedido
   and b.caixas > 0
 group by pr.codigo_produto
         ,pr.descricao
