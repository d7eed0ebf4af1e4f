select pr.sequencial_produto
,pr.codigo_produto
,pr.descricao
,sum(i.quantidade) quantidade
,sum(i.caixas_expedidas) caixas_expedidas
from (select ip.sequencial_produto
,ip.quantidade
,(select count(*)
from kavro_ven.item_pedido_lote ipl
where ipl.sequencial_item_pedido = ip.sequencial_item_pedido) caixas_expedidas
from kavro_ven.item_pedido ip
where ip.sequencial_pedido = :sequencial_pedido) i
,kavro_ven.produto pr
where pr.sequencial_produto = i.sequencial_produto
group by pr.sequencial_produto
,pr.codigo_produto
,pr.descricao
order by pr.codigo_produto
