select "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia"();
delete from kavro_fis.inconsistencia_contabilizacao
