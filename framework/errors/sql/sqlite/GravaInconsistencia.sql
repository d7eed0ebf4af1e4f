select "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia"()
