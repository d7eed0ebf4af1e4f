select kavro.sysdate() "Data"
