-- The session's selection table emptied, made first when the session has none yet. The rows are
-- deleted; the table is truncated first once it has grown (kavro.trunca_temporaria_grande says
-- why).
select kavro.prepara_clausula_in();
select kavro.trunca_temporaria_grande('pg_temp.clausula_in');
delete from pg_temp.clausula_in
