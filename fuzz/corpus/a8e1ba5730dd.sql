select razao_social from talvo_fis.empresa where codigo_empresa = :empresa
and razao_social <> ':texto' -- :comentario
and :1 = :1