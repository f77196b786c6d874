SELECT * FROM ( select t.id_tipo_comissao ID, e.nome NOME from talvo_fin.tipo_comissao t, talvo_fin.especie_comissao e where e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao ) X
/* Clausula WHERE */
WHERE X.ID > 0
/* Clausula ORDER BY */
ORDER BY X.ID DESC