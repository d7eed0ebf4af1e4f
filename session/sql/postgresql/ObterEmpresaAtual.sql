select kavro."pkg_kavro.get_empresa"() EMPRESA
