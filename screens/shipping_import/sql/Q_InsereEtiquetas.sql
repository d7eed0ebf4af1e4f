insert into kavro.clausula_in
(caracter)
select c.numero_caixa
from json_table(:caixas, '$[*]' columns (ordem for ordinality, numero_caixa varchar2(4000) path '$')) c
order by c.ordem
