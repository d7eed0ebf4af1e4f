-- the session's own selection table, made first when the session has none yet
select kavro.prepara_clausula_in();
insert into pg_temp.clausula_in
(caracter)
values
(:numero_caixa)
