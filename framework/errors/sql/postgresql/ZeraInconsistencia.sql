select kavro_fis."pkg_inconsistencia_contabil.zera_inconsistencia"();
delete from kavro_fis.inconsistencia_contabilizacao
