delete from kavro.clausula_in
