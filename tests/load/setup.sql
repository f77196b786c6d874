-- The load run's database beyond the demo: a type of its own for each desktop (101 onwards) and a
-- shared type 100 beside type 1, all copies of type 1, a price table of its own for each desktop (1001
-- onwards: the fixed criteria desktops add to a shared type at the same moment are not the same
-- criterion), and twelve pending waybills of the first company for the
-- print job (its three pending ones and three copies of them under new numbers).
CREATE TEMPORARY TABLE copia AS SELECT * FROM talvo_fin.tipo_comissao WHERE id_tipo_comissao = 1;
DO $$
BEGIN
  FOR n IN 100..160 LOOP
    UPDATE copia SET id_tipo_comissao = n, descricao = 'Carga própria ' || n;
    INSERT INTO talvo_fin.tipo_comissao SELECT * FROM copia;
  END LOOP;
END $$;
CREATE TEMPORARY TABLE conhecimento AS
  SELECT * FROM talvo.fretes_ctrc WHERE codigo_empresa = 1 AND status = 'P';
DO $$
BEGIN
  FOR n IN 1..3 LOOP
    UPDATE conhecimento SET id_frete_ctrc = id_frete_ctrc + 100, numero_ctrc = numero_ctrc + 100;
    INSERT INTO talvo.fretes_ctrc SELECT * FROM conhecimento;
  END LOOP;
END $$;
INSERT INTO talvo_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, cancelado, data_validade)
  SELECT 1000 + n, 1000 + n, 'Tabela da carga ' || n, 0, TIMESTAMP '2030-12-31 00:00:00'
    FROM generate_series(1, 60) AS n;
