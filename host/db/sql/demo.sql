-- Demo data: two meat-packing groups (Dorvalha and Quelmar) with their branches, the commission register
-- and a month of freight waybills. Keys stay below the sequences' start values (1000). Company logos
-- are drawn and stored by the program that loads this script.

INSERT INTO TALVO__CIDADE (CODIGO_CIDADE, NOME, UF) VALUES
    (1, 'Campo Grande', 'MS'),
    (2, 'Dourados', 'MS'),
    (3, 'Três Lagoas', 'MS'),
    (4, 'Sidrolândia', 'MS'),
    (5, 'Ribas do Rio Pardo', 'MS'),
    (6, 'Aquidauana', 'MS'),
    (7, 'Cuiabá', 'MT'),
    (8, 'Presidente Prudente', 'SP'),
    (9, 'Araçatuba', 'SP'),
    (10, 'São Paulo', 'SP'),
    (11, 'Rio de Janeiro', 'RJ'),
    (12, 'Curitiba', 'PR');

INSERT INTO TALVO__CEP (CEP, LOGRADOURO, CODIGO_CIDADE) VALUES
    ('79002000', 'Rua 14 de Julho', 1),
    ('79804970', 'Rodovia MS-156', 2),
    ('79600000', 'Área rural de Três Lagoas', 3),
    ('79170000', 'Área rural de Sidrolândia', 4),
    ('79180000', 'Área rural de Ribas do Rio Pardo', 5),
    ('79200000', 'Área rural de Aquidauana', 6);

INSERT INTO TALVO_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, INSCRICAO_ESTADUAL, ENDERECO,
                                CODIGO_CIDADE) VALUES
    (1, 'FRIGORÍFICO DORVALHA LTDA', 'Dorvalha Carnes', '03.512.784/0001-60', '28.341.552-7',
        'Rodovia BR-163, Km 412', 1),
    (2, 'FRIGORÍFICO DORVALHA LTDA - FILIAL DOURADOS', 'Dorvalha Dourados', '03.512.784/0002-41', '28.341.553-5',
        'Rodovia MS-156, Km 8', 2),
    (3, 'QUELMAR ALIMENTOS S.A.', 'Quelmar', '07.229.118/0001-05', '562.118.903.114',
        'Av. Manoel Goulart, 2650', 8),
    (4, 'QUELMAR ALIMENTOS S.A. - CD ARAÇATUBA', 'Quelmar CD Araçatuba', '07.229.118/0003-77', '177.402.651.110',
        'Av. Waldemar Alves, 1420', 9);

INSERT INTO TALVO__CONFIG_TALVO (ID_CONFIG, UTILIZA_ICMS_ST_ANTECIPADO, UTILIZA_CONTABILIZACAO_ONLINE,
                                 CASAS_DECIMAIS_PRECO, CODIGO_EMPRESA_MATRIZ) VALUES
    (1, 1, 1, 2, 1);

INSERT INTO TALVO__USUARIO (USUARIO, NOME) VALUES
    ('TALVO', 'Administrador do sistema'),
    ('MARIA', 'Maria Helena Souza - Comercial'),
    ('CONSULTA', 'Usuário de consulta (auditoria)');

-- MARIA may not delete; CONSULTA may only look.
INSERT INTO TALVO__PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES
    ('TALVO', 0, 0, 0),
    ('MARIA', 0, 0, 1),
    ('CONSULTA', 1, 1, 1);

-- MARIA works for the Dorvalha group only.
INSERT INTO TALVO__USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES
    ('MARIA', 1),
    ('MARIA', 2);

-- ---------------------------------------------------------------------------------------------------
-- Fiscal tables

INSERT INTO TALVO_FIS__TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, SIGLA) VALUES
    (1, 'Imposto de Renda Retido na Fonte', 'IRRF'),
    (2, 'Imposto Sobre Serviços', 'ISS'),
    (3, 'Programa de Integração Social', 'PIS'),
    (4, 'Contribuição para o Financiamento da Seguridade Social', 'COFINS'),
    (5, 'Contribuição Social sobre o Lucro Líquido', 'CSLL'),
    (6, 'Contribuição Previdenciária (INSS)', 'INSS');

INSERT INTO TALVO_FIS__TIPO_RETENCAO_IRRF (ID_TIPO_RETENCAO_IRRF, CODIGO_RETENCAO, DESCRICAO, ALIQUOTA) VALUES
    (1, 8045, 'Comissões e corretagens pagas a pessoa jurídica', 1.5),
    (2, 1708, 'Remuneração de serviços profissionais prestados por pessoa jurídica', 1.5),
    (3, 588, 'Rendimento do trabalho sem vínculo empregatício', NULL),
    (4, 3280, 'Serviços pessoais prestados por associados de cooperativas de trabalho', 1.5);

INSERT INTO TALVO_FIS__NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO) VALUES
    ('5352', 'Prestação de serviço de transporte a estabelecimento industrial'),
    ('5353', 'Prestação de serviço de transporte a estabelecimento comercial'),
    ('6352', 'Prestação de serviço de transporte a estabelecimento industrial (interestadual)'),
    ('6353', 'Prestação de serviço de transporte a estabelecimento comercial (interestadual)');

-- ---------------------------------------------------------------------------------------------------
-- Sales: lines, products, price tables, payment conditions, goals

INSERT INTO TALVO_VEN__LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES
    (1, '01', 'Cortes Bovinos Resfriados'),
    (2, '02', 'Cortes Bovinos Congelados'),
    (3, '03', 'Miúdos Bovinos'),
    (4, '04', 'Embutidos e Defumados'),
    (5, '05', 'Cortes Suínos'),
    (6, '06', 'Subprodutos (Couro e Sebo)');

INSERT INTO TALVO_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, UNIDADE,
                                PESO_MEDIO) VALUES
    (1, '1001', 'Picanha Bovina Resfriada a Vácuo', 1, 'KG', 1.2),
    (2, '1002', 'Contrafilé Bovino Resfriado', 1, 'KG', 4.5),
    (3, '1003', 'Alcatra Bovina Resfriada', 1, 'KG', 5.0),
    (4, '1004', 'Fraldinha Bovina Resfriada', 1, 'KG', 1.4),
    (5, '1005', 'Maminha Bovina Resfriada', 1, 'KG', 1.6),
    (6, '2001', 'Acém Bovino Congelado Cx 20 kg', 2, 'CX', 20),
    (7, '2002', 'Costela Bovina Congelada Cx 25 kg', 2, 'CX', 25),
    (8, '2003', 'Patinho Bovino Congelado Cx 20 kg', 2, 'CX', 20),
    (9, '3001', 'Fígado Bovino Congelado', 3, 'KG', 5.5),
    (10, '3002', 'Língua Bovina Congelada', 3, 'KG', 1.8),
    (11, '3003', 'Rabada Bovina Congelada', 3, 'KG', 1.5),
    (12, '4001', 'Linguiça Toscana Pct 5 kg', 4, 'PCT', 5),
    (13, '4002', 'Salsicha Hot Dog Pct 3 kg', 4, 'PCT', 3),
    (14, '5001', 'Lombo Suíno Resfriado', 5, 'KG', 2.5),
    (15, '5002', 'Pernil Suíno Congelado', 5, 'KG', 8),
    (16, '6001', 'Couro Bovino Salgado', 6, 'UN', 30),
    (17, '6002', 'Sebo Bovino Industrial', 6, 'KG', 1);

INSERT INTO TALVO_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, CANCELADO,
                                     DATA_VALIDADE) VALUES
    (1, 100, 'Tabela Varejo MS 2026', 0, '2026-12-31 00:00:00'),
    (2, 200, 'Tabela Atacado SP 2026', 0, '2026-12-31 00:00:00'),
    (3, 300, 'Tabela Exportação Mercosul', 0, '2027-06-30 00:00:00'),
    (4, 150, 'Tabela Varejo MS 2025', 1, '2025-12-31 00:00:00'),
    (5, 400, 'Tabela Redes de Supermercados', 0, '2027-03-31 00:00:00');

INSERT INTO TALVO_VEN__CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO,
                                           PRAZO_MEDIO) VALUES
    (1, '001', 'À Vista', 0),
    (2, '007', '7 Dias', 7),
    (3, '014', '14 Dias', 14),
    (4, '2128', '21/28 Dias', 24.5),
    (5, '306090', '30/60/90 Dias', 60);

INSERT INTO TALVO_VEN__META_VENDA (ID_META_VENDA, DESCRICAO, TIPO_APURACAO, CODIGO_EMPRESA, DATA_INICIAL,
                                   DATA_FINAL) VALUES
    (1, 'Positivação de Clientes 2026', 0, 1, '2026-01-01 00:00:00', '2026-12-31 00:00:00'),
    (2, 'Volume de Cortes Nobres', 0, 1, '2026-01-01 00:00:00', '2026-12-31 00:00:00'),
    (3, 'Inadimplência da Carteira', 0, 1, '2026-01-01 00:00:00', '2026-12-31 00:00:00'),
    (4, 'Meta Anual da Diretoria (consolidada)', 1, 1, '2026-01-01 00:00:00', '2026-12-31 00:00:00'),
    (5, 'Mix de Embutidos', 0, 3, '2026-07-01 00:00:00', '2026-12-31 00:00:00');

-- Goal 5 has no performance bands yet. Colours: red 255, orange 33023, yellow 65535, green 32768.
INSERT INTO TALVO_VEN__META_VENDA_DESEMPENHO (ID_META_VENDA_DESEMPENHO, ID_META_VENDA, DESCRICAO, FAIXA_INICIAL,
                                              FAIXA_FINAL, COR) VALUES
    (1, 1, 'Abaixo da meta', 0, 80, 255),
    (2, 1, 'Próximo da meta', 80, 100, 65535),
    (3, 1, 'Meta atingida', 100, 120, 32768),
    (4, 2, 'Abaixo da meta', 0, 90, 255),
    (5, 2, 'Meta atingida', 90, 110, 65535),
    (6, 2, 'Meta superada', 110, 150, 32768),
    (7, 3, 'Excelente', 0, 2, 32768),
    (8, 3, 'Aceitável', 2, 5, 33023),
    (9, 3, 'Crítica', 5, 100, 255),
    (10, 4, 'Meta consolidada', 0, 100, 32768);

-- ---------------------------------------------------------------------------------------------------
-- Finance: regions, customers, kinds

INSERT INTO TALVO_FIN__REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES
    (1, 'MS - Campo Grande e Região'),
    (2, 'MS - Interior Sul'),
    (3, 'Mato Grosso'),
    (4, 'Grande São Paulo'),
    (5, 'Interior de São Paulo'),
    (6, 'Rio de Janeiro'),
    (7, 'Paraná');

INSERT INTO TALVO_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, CODIGO_CIDADE, SEQUENCIAL_REGIAO_VENDA) VALUES
    (1, 'Supermercado Pantanal Ltda', '11.222.333/0001-81', 1, 1),
    (2, 'Casa de Carnes Boi Gordo Ltda - ME', '14.785.236/0001-90', 2, 2),
    (3, 'Atacadão Cuiabano de Alimentos S.A.', '22.456.789/0001-10', 7, 3),
    (4, 'Rede Paulistana de Supermercados S.A.', '33.147.258/0001-36', 10, 4),
    (5, 'Açougue e Mercearia Santa Fé Ltda', '41.963.852/0001-07', 8, 5),
    (6, 'Churrascaria Fogo de Chão Carioca Ltda', '52.741.963/0001-44', 11, 6),
    (7, 'Distribuidora de Alimentos Curitibana Ltda', '63.852.741/0001-25', 12, 7),
    (8, 'Restaurante Sabor do Cerrado Ltda', '74.159.263/0001-58', 1, 1);

-- Codes differ from the sequential numbers on purpose: records store the sequential number, except the
-- Fundersul column of the commission types, which holds the kind's code as the register writes it.
-- Names are kept in capitals, as the search dialogs look them up by upper-cased words.
INSERT INTO TALVO_FIN__ESPECIE_COMISSAO (SEQUENCIAL_ESPECIE_COMISSAO, CODIGO_ESPECIE, NOME, OPERACAO,
                                         VISIBILIDADE_VENDAS) VALUES
    (1, 10, 'COMISSÃO FIXA SOBRE VENDAS', 'C', 1),
    (2, 11, 'COMISSÃO VARIÁVEL SOBRE VENDAS', 'C', 1),
    (3, 12, 'PRÊMIO POR INDICADOR COMERCIAL', 'C', 1),
    (4, 13, 'ESTORNO DE DEVOLUÇÃO/DESCONTOS', 'C', 1),
    (5, 14, 'COMISSÃO SOBRE FRETES', 'C', 0),
    (6, 20, 'PAGAMENTO DE COMISSÃO (FECHAMENTO)', 'D', 1),
    (7, 21, 'DEVOLUÇÃO DE VENDAS', 'D', 1),
    (8, 22, 'DESCONTOS CONCEDIDOS', 'D', 1),
    (9, 23, 'VENDA ABAIXO DA TABELA', 'D', 0),
    (10, 24, 'ESTORNO DE COMISSÃO (LIQUIDAÇÃO)', 'D', 1),
    (11, 25, 'ESTORNO POR CONVERSÃO DE TÍTULOS', 'D', 1),
    (12, 26, 'ESTORNO DE GNRE (ICMS ST)', 'D', 1),
    (13, 27, 'DESCONTO FUNDERSUL', 'D', 0),
    (14, 28, 'RETENÇÃO DE IRRF SOBRE COMISSÃO', 'D', 1),
    (15, 29, 'RETENÇÃO DE ISS SOBRE COMISSÃO', 'D', 1),
    (16, 30, 'ADIANTAMENTO DE COMISSÃO', 'D', 0),
    (17, 40, 'CONTA GRÁFICA - DEMONSTRATIVO', 'M', 1),
    (18, 41, 'CONTA GRÁFICA - REPRESENTANTES EXTERNOS', 'M', 0),
    (19, 42, 'CONTA GRÁFICA - SUPERVISORES DE VENDAS', 'M', 1),
    (20, 43, 'CONTA GRÁFICA - TELEVENDAS', 'M', 1);

INSERT INTO TALVO_FIN__ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) VALUES
    (1, 'DM', 'DUPLICATA MERCANTIL'),
    (2, 'NP', 'NOTA PROMISSÓRIA'),
    (3, 'BOL', 'BOLETO BANCÁRIO'),
    (4, 'CH', 'CHEQUE'),
    (5, 'DS', 'DUPLICATA DE SERVIÇO');

INSERT INTO TALVO_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES
    (1, 'À VISTA - DINHEIRO', 'AV'),
    (2, 'À VISTA - DEPÓSITO EM CONTA', 'AV'),
    (3, 'BOLETO BANCÁRIO - BANCO DO BRASIL', 'BL'),
    (4, 'BOLETO BANCÁRIO - SICREDI', 'BL'),
    (5, 'CARTEIRA', 'CT'),
    (6, 'CHEQUE PRÉ-DATADO', 'CH');

-- ---------------------------------------------------------------------------------------------------
-- Commission types, one of each method, with criteria, bands and taxes; only the pass-through type
-- ("Repasse") issues payment slips, the one method whose window offers them

INSERT INTO TALVO_FIN__TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO, COMISSAO_FIXA, COMISSAO_VARIAVEL,
    COMISSAO_ABAIXO_TABELA, FATURAMENTO, LIQUIDACAO, DEDUZ_ALIQUOTA_COMISSAO, APLICAR_ALIQUOTA_SOBRE_PRECO,
    ALIQUOTA_SOBREPRECO, SEQUENCIAL_ESPECIE_COMISSAO, ESPECIE_COMISSAO_VARIAVEL, ESPECIE_COMISSAO_PAGAMENTO,
    ESPECIE_COMISSAO_IRRF, ESPECIE_COMISSAO_DEVOLUCAO, ESPECIE_PRECO_ABAIXO_TABELA, ESPECIE_ESTORNO_LIQUIDACAO,
    ESPECIE_COMISSAO_CONVERSAO, ESPECIE_ESTORNO_DEBITO, ESPECIE_CONTA_GRAFICA, ESPECIE_COMISSAO_DEB_GNRE,
    ESPECIE_COMISSAO_FUNDERSUL, EMITE_BOLETO_NOTA, CODIGO_EMPRESA_TIT_MARCHANT, CODIGO_EMP_LOCAL_TIT_MARCHANT,
    SEQ_ESPECIE_COBRANCA_MARCHANT, SEQ_ESPECIE_TIT_MARCHANT, TABELA_PRECO, BONUS_EXTRA) VALUES
    (1, 'Representante Comercial MS - Padrão', 'S', 2.5, 1, 0, 50, 50, 1, 0,
        0, 1, 2, 6,
        14, 7, NULL, 10,
        11, 4, 17, 12,
        27, 0, NULL, NULL,
        NULL, NULL, 0, 0),
    (2, 'Vendedor Interno - Sobre Preço', 'O', 0, 0, 0.5, 100, 0, 0, 0,
        0, 1, NULL, 6,
        NULL, 8, 9, 10,
        NULL, NULL, NULL, NULL,
        NULL, 0, NULL, NULL,
        NULL, NULL, 0, 0),
    (3, 'Gerente Regional - Margem', 'M', 0, 0, 0, 0, 100, 0, 0,
        0, 1, NULL, 6,
        NULL, 7, NULL, 10,
        NULL, NULL, 17, NULL,
        NULL, 0, NULL, NULL,
        NULL, NULL, 0, 0),
    (4, 'Repasse a Distribuidores', 'R', 0, 0, 0, 100, 0, 0, 0,
        0, 1, NULL, 6,
        14, 7, NULL, 10,
        NULL, NULL, NULL, NULL,
        NULL, 1, 1, 2,
        3, 1, 0, 0),
    (5, 'Televendas - Porcentagem do Sobre Preço', 'P', 0, 0, 0.75, 30, 70, 0, 1,
        15, 1, NULL, 6,
        NULL, 7, 9, 10,
        NULL, 4, NULL, NULL,
        NULL, 0, NULL, NULL,
        NULL, NULL, 0, 0),
    (6, 'Representante Varejo - Variável por Volume', 'V', 0, 0, 0, 60, 40, 0, 0,
        0, 1, 2, 6,
        NULL, 7, NULL, 10,
        NULL, NULL, 18, NULL,
        27, 0, NULL, NULL,
        NULL, NULL, 0, 250),
    (7, 'Equipe Quelmar - Volume Recebido no Período', 'L', 0, 0, 0, 0, 100, 0, 0,
        0, 1, 2, 6,
        NULL, 7, NULL, 10,
        NULL, NULL, NULL, NULL,
        NULL, 0, NULL, NULL,
        NULL, NULL, 0, 0);

INSERT INTO TALVO_FIN__TIPO_COMISSAO_IMPOSTO (ID_TIPO_COMISSAO_IMPOSTO, ID_TIPO_COMISSAO, CODIGO_TIPO_IMPOSTO,
                                              SEQUENCIAL_ESPECIE_COMISSAO, ALIQUOTA, ID_TIPO_RETENCAO_IRRF) VALUES
    (1, 1, 1, 14, 1.5, 1),
    (2, 1, 2, 15, 5, NULL),
    (3, 4, 1, 14, 1.5, 1),
    (4, 4, 3, 6, 0.65, NULL),
    (5, 5, 1, 14, 1.5, 2);

INSERT INTO TALVO_FIN__CRITERIO_COMISSAO_FIXA (ID_CRITERIO_COMISSAO_FIXA, ID_TIPO_COMISSAO, SEQUENCIAL_REGIAO_VENDA,
    SEQUENCIAL_LINHA, SEQUENCIAL_PRODUTO, CODIGO_CLIENTE, COMISSAO, SEQUENCIAL_TABELA_PRECO) VALUES
    (1, 1, 1, 1, NULL, NULL, 3, NULL),
    (2, 1, 2, NULL, 1, NULL, 3.5, NULL),
    (3, 1, NULL, NULL, NULL, 4, 2, NULL),
    (4, 1, NULL, NULL, NULL, NULL, 2.75, 1),
    (5, 1, NULL, NULL, NULL, NULL, 1.5, NULL);

INSERT INTO TALVO_FIN__CRITERIO_COMISSAO_SOBRE_PRECO (ID_CRITERIO_COMISSAO_SOBRE_PRE, ID_TIPO_COMISSAO,
    SEQUENCIAL_LINHA, SEQUENCIAL_CONDICAO_PAGAMENTO, PREMIO) VALUES
    (1, 2, 1, 1, 10),
    (2, 2, 2, 4, 8),
    (3, 2, 4, NULL, 5),
    (4, 5, 1, 3, 12);

INSERT INTO TALVO_FIN__CRITERIO_COMISSAO_MARGEM (ID_CRITERIO_COMISSAO_MARGEM, ID_TIPO_COMISSAO,
    ALIQUOTA_MARGEM_INICIAL, ALIQUOTA_MARGEM_FINAL, DIAS_VENCIMENTO_INICIAL, DIAS_VENCIMENTO_FINAL, ALIQUOTA) VALUES
    (1, 3, 0, 10, 0, 30, 0.5),
    (2, 3, 10, 20, 0, 30, 1),
    (3, 3, 20, 100, 0, 30, 1.5),
    (4, 3, 0, 100, 31, 60, 0.25);

INSERT INTO TALVO_FIN__TIPO_COMISSAO_VARIAVEL (ID_TIPO_COMISSAO_VARIAVEL, ID_TIPO_COMISSAO, TIPO, DESCRICAO,
    FAIXA_INICIAL, FAIXA_FINAL, PREMIO, SEQUENCIAL_LINHA, SEQUENCIAL_ESPECIE_COMISSAO, TIPO_PREMIO,
    TIPO_VALOR_PREMIO, VALOR_PREMIO) VALUES
    (1, 1, 'IN', 'Inadimplência', 0, 2, 0.5, NULL, 3, 'F', 'C', 0),
    (2, 1, 'CA', 'Cobertura de Cota', 90, 100, 1, 1, 3, 'I', 'F', 350);

-- Type 1 bands follow goal 2 (all tied to an indicator); type 6 bands are free of indicators.
INSERT INTO TALVO_FIN__COMISSAO_VARIAVEL_VOLUME (ID_COMISSAO_VARIAVEL_VOLUME, ID_TIPO_COMISSAO, ID_META_VENDA,
    FAIXA_INICIAL, FAIXA_FINAL, ALIQUOTA, BASE_CALCULO, SEQUENCIAL_ESPECIE_COMISSAO) VALUES
    (1, 1, 2, 0, 50000, 0.5, 'P', 2),
    (2, 1, 2, 50000, 150000, 1, 'P', 2),
    (3, 6, NULL, 0, 100000, 0.8, 'V', 2),
    (4, 6, NULL, 100000, 500000, 1.2, 'V', 2),
    (5, 7, NULL, 0, 5000, 0.3, 'Q', 2),
    (6, 7, NULL, 5000, 20000, 0.6, 'Q', 2);

-- Type 1 already has rules for goal 1 (one per performance band).
INSERT INTO TALVO_FIN__COMISSAO_VARIAVEL_INDICADOR (ID_COMISSAO_VARIAVEL_INDICADOR, ID_META_VENDA, FAIXA_INICIAL,
    FAIXA_FINAL, ALIQUOTA, TIPO_COMISSAO, COR, ID_TIPO_COMISSAO) VALUES
    (1, 1, 0, 80, 0, 'F', 255, 1),
    (2, 1, 80, 100, 0.5, 'F', 65535, 1),
    (3, 1, 100, 120, 1, 'V', 32768, 1);

-- ---------------------------------------------------------------------------------------------------
-- Freight: parties, farms, carriers, drivers, invoices, receivables, waybills

INSERT INTO TALVO__ENTIDADE (CODIGO_ENTIDADE, NOME, TIPO_PESSOA, ENDERECO, NUMERO, BAIRRO, CEP, CODIGO_CIDADE,
                             CPF_CNPJ, RG_INSCRICAO, TELEFONE) VALUES
    (1, 'Frigorífico Dorvalha Ltda', 'J', 'Rodovia BR-163', 'Km 412', 'Distrito Industrial', '79002000', 1,
        '03.512.784/0001-60', '28.341.552-7', '(67) 3325-4000'),
    (2, 'Quelmar Alimentos S.A.', 'J', 'Av. Manoel Goulart', '2650', 'Jardim Bongiovani', NULL, 8,
        '07.229.118/0001-05', '562.118.903.114', '(18) 3221-9000'),
    (3, 'João Batista de Almeida', 'F', 'Rua 14 de Julho', '1850', 'Centro', '79002000', 1,
        '318.442.561-04', '001.234.567 SSP/MS', '(67) 99812-3344'),
    (4, 'Agropecuária Santa Luzia Ltda', 'J', 'Rua Hayel Bon Faker', '3120', 'Jardim Caramuru', NULL, 2,
        '12.345.678/0001-95', '28.112.447-0', '(67) 3421-5566'),
    (5, 'Maria Aparecida Ferreira Lopes', 'F', 'Av. Capitão Olinto Mancini', '780', 'Centro', NULL, 3,
        '402.117.839-21', '1.456.789 SSP/MS', '(67) 99655-1020'),
    (6, 'Supermercado Pantanal Ltda', 'J', 'Av. Afonso Pena', '4120', 'Chácara Cachoeira', NULL, 1,
        '11.222.333/0001-81', '28.553.901-2', '(67) 3321-8800'),
    (7, 'Rede Paulistana de Supermercados S.A.', 'J', 'Av. do Estado', '5533', 'Cambuci', NULL, 10,
        '33.147.258/0001-36', '110.442.987.115', '(11) 3209-7700'),
    (8, 'Churrascaria Fogo de Chão Carioca Ltda', 'J', 'Av. Repórter Nestor Moreira', '336', 'Botafogo', NULL, 11,
        '52.741.963/0001-44', '86.771.402', '(21) 2279-0077'),
    (9, 'Curtume Araçatuba Ltda', 'J', 'Rodovia Marechal Rondon', 'Km 531', 'Zona Industrial', NULL, 9,
        '45.612.378/0001-52', '177.003.512.118', '(18) 3625-1100'),
    (10, 'Pecuária Vale do Aporé S.A.', 'J', 'Av. Historiador Rubens de Mendonça', '1894', 'Bosque da Saúde', NULL, 7,
        '09.876.543/0001-10', '13.321.456-8', '(65) 3644-2200');

INSERT INTO TALVO__PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, ENDERECO, CEP, CODIGO_PROPRIETARIO, CNPJ,
                                      INSCRICAO_PRODUTOR) VALUES
    (1, 'Fazenda Boa Esperança', 'Estrada Vicinal Sidrolândia-Quebra Coco, Km 18', '79170000', 3, NULL,
        '28.900.112-3'),
    (2, 'Fazenda Santa Luzia', 'Rodovia MS-156, Km 32', '79804970', 4, '12.345.678/0002-76', '28.901.447-9'),
    (3, 'Sítio Recanto das Águas', 'Estrada do Arapuá, Km 9', '79600000', 5, NULL, '28.903.558-1'),
    (4, 'Fazenda Rio Pardo', 'Rodovia MS-340, Km 57', '79180000', 10, '09.876.543/0004-63', '28.904.220-6');

INSERT INTO TALVO__TRANSPORTADORA (CODIGO_TRANSPORTADORA, RAZAO_SOCIAL, ENDERECO, NUMERO, CODIGO_CIDADE, CGC,
                                   TELEFONE) VALUES
    (1, 'Transportadora Pantaneira Ltda', 'Av. Gury Marques', '5111', 1, '15.478.963/0001-02', '(67) 3363-1200'),
    (2, 'Rodoviário Oeste Paulista Ltda', 'Rua Siqueira Campos', '1420', 8, '26.589.147/0001-33', '(18) 3903-4455');

INSERT INTO TALVO__MOTORISTA (CODIGO_MOTORISTA, NOME, CNH, RG, CPF, FONE) VALUES
    (1, 'José Carlos Pereira', '04512378911', '12.345.678-9', '123.456.789-09', '(67) 99812-7788'),
    (2, 'Antônio Marcos da Silva', '07788541230', '23.456.789-0', '987.654.321-00', '(18) 99701-4521');

-- Carried invoices (1-6) and the freight invoices issued for the waybills (11-16).
INSERT INTO TALVO_FIS__NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NUMERO_NOTA, SERIE, DATA_EMISSAO,
                                   CODIGO_ENTIDADE, VALOR_TOTAL) VALUES
    (1, 1, 48211, '1', '2026-12-01 00:00:00', 3, 185400),
    (2, 1, 48230, '1', '2026-12-02 00:00:00', 6, 42380.5),
    (3, 1, 48262, '1', '2026-12-04 00:00:00', 5, 96120),
    (4, 1, 48290, '1', '2026-12-07 00:00:00', 7, 128950.75),
    (5, 3, 7731, '2', '2026-12-03 00:00:00', 8, 58700),
    (6, 3, 7745, '2', '2026-12-09 00:00:00', 2, 211300),
    (11, 1, 910, '5', '2026-12-01 00:00:00', 1, 3850),
    (12, 1, 911, '5', '2026-12-02 00:00:00', 6, 1240.5),
    (13, 1, 912, '5', '2026-12-04 00:00:00', 5, 2715),
    (14, 1, 913, '5', '2026-12-07 00:00:00', 7, 6980),
    (15, 3, 305, '5', '2026-12-03 00:00:00', 8, 4120),
    (16, 3, 306, '5', '2026-12-09 00:00:00', 2, 2980.4);

-- Receivables of the freight invoices: 11 by bank slip, 12 cash, 14 in two instalments (bank slip),
-- 15 cash, 16 on the customer's account; 13 has none (collected as cash).
INSERT INTO TALVO_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, NUMERO_TITULO, PARCELA,
    CODIGO_ENTIDADE, ID_ESPECIE_COBRANCA, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES
    (1, 1, '910', 1, 1, 3, 3, '2026-12-01 00:00:00', '2026-12-31 00:00:00', 3850),
    (2, 1, '911', 1, 6, 1, 1, '2026-12-02 00:00:00', '2026-12-02 00:00:00', 1240.5),
    (3, 1, '913', 1, 7, 4, 3, '2026-12-07 00:00:00', '2027-01-06 00:00:00', 3490),
    (4, 1, '913', 2, 7, 4, 3, '2026-12-07 00:00:00', '2027-02-05 00:00:00', 3490),
    (5, 3, '305', 1, 8, 2, 1, '2026-12-03 00:00:00', '2026-12-03 00:00:00', 4120),
    (6, 3, '306', 1, 2, 5, 5, '2026-12-09 00:00:00', '2027-01-08 00:00:00', 2980.4);

INSERT INTO TALVO_FIN__RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES
    (1, 11),
    (2, 12),
    (3, 14),
    (4, 14),
    (5, 15),
    (6, 16);

INSERT INTO TALVO__FRETES_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, SERIE, DATA_EMISSAO, STATUS,
    CODIGO_NATUREZA_OPERACAO, CODIGO_REMETENTE, PROPRIEDADE_RURAL_REMETENTE, ID_PROPRIEDADE_REMETENTE,
    CODIGO_DESTINATARIO, PROPRIEDADE_RURAL_DESTINATARIO, ID_PROPRIEDADE_DESTINATARIO, ENDERECO_DESTINATARIO,
    CIDADE_DESTINATARIO, UF_DESTINATARIO, CODIGO_CONSIGNATARIO, ENDERECO_CONSIGNATARIO, CIDADE_CONSIGNATARIO,
    UF_CONSIGNATARIO, QUEMPAGA, PESO_FRETE, VALOR_SUBTOTAL, VALOR_SEC_CAT, VALOR_DESPESAS, VALOR_PEDAGIO,
    VALOR_OUTROS, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, VALOR_ICMS, DESCRICAO_NATUREZA, QTDE_VOLUMES, ESPECIE,
    PESO_FATURA, M3_LITROS, TOTAL_FATURA, NOTA_TRANSPORTADA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_NOTA_SAIDA_FRETE,
    OBSERVACAO, CODIGO_TRANSPORTADORA, CODIGO_MOTORISTA, PLACA, PLACA_CARRETA, CIDADE_PLACA) VALUES
    -- Cattle from a farm to the Dorvalha plant, paid by the sender, bank-slip receivable.
    (1, 1, 1234, '1', '2026-12-01 00:00:00', 'P', '5352', 3, 1, 1,
        1, 0, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,
        NULL, 0, 18500, 3500, 0, 150, 120,
        80, 3850, 3850, 12, 462, 'Bovinos vivos para abate', 18, 'Cabeças',
        18500, NULL, 185400, 48211, 1, 11,
        'Carga de 18 bois gordos, GTA nº 452.118.' || char(13) || char(10) ||
        'Embarque às 05h00 na Fazenda Boa Esperança.', 1, 1, 'HQW-4521', 'HQW-8812', 'Campo Grande'),
    -- Chilled cuts to a supermarket with a separate delivery address, paid by the recipient, in cash.
    (2, 1, 1235, '1', '2026-12-02 00:00:00', 'P', '5353', 1, 0, NULL,
        6, NULL, NULL, 'Rua Barão do Rio Branco, 1200 - Depósito',
        'Campo Grande', 'MS', NULL, NULL, NULL,
        NULL, 1, 4200.5, 1100.5, 0, 60, 0,
        80, 1240.5, 1240.5, 12, 148.86, 'Carne bovina resfriada', 210, 'Caixas',
        4200.5, '12,5', 42380.5, NULL, 2, 12,
        'Manter refrigeração entre 0 e 4 °C.', 1, 1, 'HQW-4521', NULL, 'Campo Grande'),
    -- Farm to farm (both rural), third party pays; the delivery address is typed but not its city or state.
    (3, 1, 1236, '1', '2026-12-04 00:00:00', 'P', '5352', 4, 1, 2,
        5, 1, 3, 'Estrada do Arapuá, Km 9 - Porteira 2',
        NULL, NULL, 10, 'Av. Historiador Rubens de Mendonça, 1894', 'Cuiabá',
        'MT', 3, 26300, 2500, 0, 95, 0,
        120, 2715, 2715, 12, 325.8, 'Bovinos para recria', 32, 'Cabeças',
        26300, NULL, 96120, NULL, 3, 13,
        'Transporte de bezerros desmamados.' || char(13) || char(10) ||
        'Descarga somente em horário diurno.' || char(13) || char(10) ||
        'Contato na fazenda: Sr. Otávio (67) 99602-1133.', 1, 1, 'NRT-3390', 'NRT-7714', 'Campo Grande'),
    -- Frozen cuts to São Paulo, already printed; no typed invoice number, the carried invoice gives it.
    (4, 1, 1237, '1', '2026-12-07 00:00:00', 'I', '6353', 1, NULL, NULL,
        7, 0, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,
        NULL, 0, 24800, 6500, 120, 180, 0,
        180, 6980, 6980, 12, 837.6, 'Carne bovina congelada', 1150, 'Caixas',
        24800, '48,0', 128950.75, NULL, 4, 14,
        NULL, 1, 1, 'HQW-4521', 'HQW-8812', 'Campo Grande'),
    -- Cancelled waybill.
    (5, 1, 1238, '1', '2026-12-08 00:00:00', 'C', '5353', 1, 0, NULL,
        6, 0, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,
        NULL, 0, 1200, 480, 0, 0, 0,
        0, 480, 480, 12, 57.6, 'Carne bovina resfriada', 60, 'Caixas',
        1200, NULL, 15300, 48240, NULL, NULL,
        'Cancelado a pedido do cliente.', 1, 1, 'HQW-4521', NULL, 'Campo Grande'),
    -- Quelmar: cuts to a restaurant in Rio, carrier and driver filled in, paid by the sender in cash.
    (6, 3, 501, '1', '2026-12-03 00:00:00', 'P', '6353', 2, 0, NULL,
        8, 0, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,
        NULL, 0, 3200, 3600, 85, 140, 210,
        85, 4120, 4120, 12, 494.4, 'Carne bovina resfriada', 160, 'Caixas',
        3200, '9,8', 58700, 7731, 5, 15,
        'Entrega agendada para 05/12 às 07h00.' || char(13) || char(10) ||
        'Doca 3 - recebimento de perecíveis.', 2, 2, 'DPK-2210', 'DPK-9034', 'Presidente Prudente'),
    -- Quelmar: hides from a company whose rural flag holds 2 (not a farm), paid on the customer's account.
    (7, 3, 502, '1', '2026-12-09 00:00:00', 'P', '6352', 10, 2, 4,
        2, 0, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,
        NULL, 1, 21000, 2600, 60, 110, 95,
        115.4, 2980.4, 2980.4, 7, 208.63, 'Couro bovino salgado', 700, 'Fardos',
        21000, NULL, 211300, NULL, 6, 16,
        'Carga coberta com lona.', 2, 2, 'DPK-2210', NULL, 'Presidente Prudente'),
    -- Quelmar: calves from a small farm, amounts not yet worked out (nulls), no freight invoice.
    (8, 3, 503, '1', '2026-12-11 00:00:00', 'P', '6352', 5, 1, 3,
        2, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,
        NULL, 0, 9800, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL, 'Bovinos vivos para abate', NULL, 'Cabeças',
        NULL, NULL, NULL, NULL, NULL, NULL,
        NULL, 2, 2, 'DPK-2210', 'DPK-9034', 'Presidente Prudente');
