-- The order's items by product: the boxes each asks for and those shipped against it, as the
-- item's own total keeps them (the shipment and the reversal bring it up to date).
select pr.sequencial_produto
,pr.codigo_produto
,pr.descricao
,sum(ip.quantidade) quantidade
,sum(ip.quantidade_expedida) caixas_expedidas
from kavro_ven.item_pedido ip
,kavro_ven.produto pr
where ip.sequencial_pedido = :sequencial_pedido
and pr.sequencial_produto = ip.sequencial_produto
group by pr.sequencial_produto
,pr.codigo_produto
,pr.descricao
order by pr.codigo_produto
