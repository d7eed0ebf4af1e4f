-- The accepted box numbers of a batch into the selection table, in the list's order (which the
-- table's own numbering of the session's rows keeps).
insert into kavro.clausula_in (caracter)
select c.caixa #>> '{}'
  from jsonb_path_query(cast(:caixas as jsonb), 'lax $[*]') with ordinality c (caixa, ordem)
 order by c.ordem
