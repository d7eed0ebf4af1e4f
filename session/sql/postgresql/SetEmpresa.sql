select kavro."pkg_kavro.set_empresa"(:empresa)
