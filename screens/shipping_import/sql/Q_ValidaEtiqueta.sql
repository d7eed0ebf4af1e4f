select a.codigo_empresa
from kavro_pcp.lote_entrada l
,kavro_mat.almoxarifado a
where l.codigo_almoxarifado = a.codigo_almoxarifado
and l.numero_caixa = :numero_caixa
and l.expedido = 0
and l.cancelado = 0
