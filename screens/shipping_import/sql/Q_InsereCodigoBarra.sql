select caracter numero_caixa
from kavro.clausula_in c
