-- The accepted box numbers of a batch into the selection table, in the list's order.
insert into kavro.clausula_in (caracter)
select c.value
  from json_each(:caixas) c
 order by c.key
