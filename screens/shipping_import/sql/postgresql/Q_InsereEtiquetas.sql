-- The accepted box numbers of a batch into the selection table, in the list's order (which the
-- table's own numbering of the session's rows keeps). The session's own selection table is made
-- first when the session has none yet: a check at the moment of a read adds to it without
-- emptying it first.
select kavro.prepara_clausula_in();
insert into pg_temp.clausula_in (caracter)
select c.caixa #>> '{}'
  from jsonb_path_query(cast(:caixas as jsonb), 'lax $[*]') with ordinality c (caixa, ordem)
 order by c.ordem
