delete from kavro.kavro_session where name like '*BDE*%'
