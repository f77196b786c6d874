-- Type 50, a copy of type 1 ("Padrão") with two tax rows of its own: the type Bruno deletes under
-- Ana's hands.
CREATE TEMPORARY TABLE copia AS SELECT * FROM talvo_fin.tipo_comissao WHERE id_tipo_comissao = 1;
UPDATE copia SET id_tipo_comissao = 50, descricao = 'Tipo com impostos';
INSERT INTO talvo_fin.tipo_comissao SELECT * FROM copia;
INSERT INTO talvo_fin.tipo_comissao_imposto
  (id_tipo_comissao_imposto, id_tipo_comissao, codigo_tipo_imposto, sequencial_especie_comissao, aliquota)
VALUES (50, 50, 1, 14, 1.5), (51, 50, 2, 15, 5);
