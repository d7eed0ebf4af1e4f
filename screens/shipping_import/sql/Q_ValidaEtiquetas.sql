select c.ordem
,e.codigo_empresa
,e.sequencial_produto
,e.peso
,e.tara_total
from json_table(:caixas, '$[*]' columns (ordem for ordinality, numero_caixa varchar2(4000) path '$')) c
cross apply (select a.codigo_empresa
,l.sequencial_produto
,l.peso
,l.tara_total
from kavro_pcp.lote_entrada l
join kavro_mat.almoxarifado a on a.codigo_almoxarifado = l.codigo_almoxarifado
where l.numero_caixa = c.numero_caixa
and l.expedido = 0
and l.cancelado = 0
and rownum = 1) e
