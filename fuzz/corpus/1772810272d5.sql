update talvo_fin.tipo_comissao set id_tipo_comissao = :id_tipo_comissao, descricao = :descricao
 where id_tipo_comissao = :OLD_ID_TIPO_COMISSAO