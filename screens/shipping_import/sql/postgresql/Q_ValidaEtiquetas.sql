-- The box check of a batch of box numbers: one row for each number of the list that names an
-- available box (neither shipped nor cancelled) by exactly that number, with its place in the
-- list (from 1), the company of the warehouse that holds it, its product and its weights. A
-- number without a row names no available box. The path is lax, as Oracle's: a single value
-- where a list is expected is a list of that one value.
select c.ordem
      ,e.codigo_empresa
      ,e.sequencial_produto
            ,e.peso
      ,e.tara_total
  from jsonb_path_query(cast(:caixas as jsonb), 'lax $[*]') with ordinality c (caixa, ordem)
 cross join lateral (select a.codigo_empresa
                           ,l.sequencial_produto
                                                      ,l.peso
                           ,l.tara_total
                       from kavro_pcp.lote_entrada l
                       join kavro_mat.almoxarifado a on a.codigo_almoxarifado = l.codigo_almoxarifado
                                             where l.numero_caixa = c.caixa #>> '{}'
                        and l.expedido = 0
                        and l.cancelado = 0
                      limit 1) e
