select pr.codigo_produto
,pr.descricao
,count(*) caixas
,sum(ipl.peso) peso_liquido
,sum(ipl.tara) tara
,sum(ipl.peso) +  sum(ipl.tara) peso_bruto
from kavro_ven.item_pedido i
,kavro_ven.item_pedido_lote ipl
,kavro_ven.produto pr
where ipl.sequencial_item_pedido = i.sequencial_item_pedido
and pr.sequencial_produto = i.sequencial_produto
and i.sequencial_pedido = :sequencial_pedido
group by pr.codigo_produto
,pr.descricao
