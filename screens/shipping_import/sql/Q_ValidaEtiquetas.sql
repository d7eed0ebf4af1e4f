select c.ordem
,e.codigo_empresa
from json_table(:caixas, '$[*]' columns (ordem for ordinality, numero_caixa varchar2(4000) path '$')) c
cross apply (select a.codigo_empresa
from kavro_pcp.lote_entrada l
,kavro_mat.almoxarifado a
where l.codigo_almoxarifado = a.codigo_almoxarifado
and l.numero_caixa = c.numero_caixa
and l.expedido = 0
and l.cancelado = 0
and rownum = 1) e
