select p.sequencial_romaneio
,p.codigo_empresa
,p.situacao
,c.codigo_cliente
,c.razao_social
,c.cidade
,c.uf
,case when p.situacao = 'A' then 'Aprovado'
when p.situacao = 'E' then 'Pendente de Aprovação'
when p.situacao = 'C' then 'Cancelado'
when p.situacao = 'F' then 'Faturado'
end Descricao_situacao
from kavro_ven.pedido p
,kavro_fin.cliente c
where p.sequencial_pedido = :sequencial_pedido
and c.codigo_cliente = p.codigo_cliente
