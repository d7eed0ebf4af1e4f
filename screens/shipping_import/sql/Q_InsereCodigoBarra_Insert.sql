insert into kavro.clausula_in
(caracter)
values
(:numero_caixa)
