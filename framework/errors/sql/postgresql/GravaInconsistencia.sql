select kavro_fis."pkg_inconsistencia_contabil.grava_inconsistencia"()
