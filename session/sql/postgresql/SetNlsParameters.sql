select kavro.set_nls_parameters()
