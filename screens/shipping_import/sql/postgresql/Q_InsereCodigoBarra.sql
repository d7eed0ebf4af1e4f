-- the session's own selection table, made first when the session has none yet
select kavro.prepara_clausula_in();
select caracter numero_caixa
from pg_temp.clausula_in c
