-- The box check of a batch of box numbers: one row for each number of the list that names an
-- available box (neither shipped nor cancelled) by exactly that number, with its place in the
-- list (from 1), the company of the warehouse that holds it, its product and its weights. A
-- number without a row names no available box. The list is walked first and each number looked
-- up by the box numbers' index (a cross join keeps SQLite to that order).
select c.key + 1 ordem
      ,a.codigo_empresa
      ,l.sequencial_produto
            ,l.peso
      ,l.tara_total
  from json_each(:caixas) c
 cross join kavro_pcp.lote_entrada l
  join kavro_mat.almoxarifado a on a.codigo_almoxarifado = l.codigo_almoxarifado
   where l.numero_caixa = c.value
   and l.expedido = 0
   and l.cancelado = 0
