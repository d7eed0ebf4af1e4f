-- The session's selection table emptied, made first when the session has none yet. The rows are
-- deleted while the table is small and it is truncated once it has grown (kavro.esvazia_temporaria
-- says why).
select kavro.prepara_clausula_in();
select kavro.esvazia_temporaria('pg_temp.clausula_in')
