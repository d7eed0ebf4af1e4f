select codigo_produto
from kavro_ven.produto
where sequencial_produto = :sequencial_produto
