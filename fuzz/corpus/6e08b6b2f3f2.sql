update talvo_fis.empresa set razao_social = :n where codigo_empresa = 7
-- :n = 'O''Brien'
/