select "KAVRO.PKG_KAVRO.SET_EMPRESA"(:empresa)
