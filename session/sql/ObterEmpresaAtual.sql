select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual
