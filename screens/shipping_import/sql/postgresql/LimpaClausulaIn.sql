-- The session's selection table emptied, made first when the session has none yet. Emptied by
-- truncation: a temporary table's deleted rows would stay in its file for the rest of the
-- session, as no autovacuum visits it, and every check would read past them.
select kavro.prepara_clausula_in();
truncate pg_temp.clausula_in
