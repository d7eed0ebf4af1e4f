SELECT sysdate() "Data" FROM DUAL
