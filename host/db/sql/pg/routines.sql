-- The host's server-side routines on a PostgreSQL server, the same as the embedded engine's (host/db/Pkg*.cpp).
-- A routine SCHEMA.PACKAGE.NAME is the function or procedure SCHEMA.PACKAGE__NAME. What changes data or
-- the session is a procedure: the server runs it only through CALL, never inside a query.

-- Package state of a session as Oracle keeps it: per session, and not undone by a rollback. The server's
-- settings are undone with the transaction that set them, prepared statements are not: a value is kept
-- as the text of the prepared statement talvo_estado_<key>, hex-encoded.
CREATE FUNCTION TALVO.ESTADO(p_chave text) RETURNS text LANGUAGE sql VOLATILE AS $$
  SELECT convert_from(decode(substring(statement FROM '''([0-9a-f]*)'''), 'hex'), 'UTF8')
    FROM pg_prepared_statements WHERE name = 'talvo_estado_' || p_chave
$$;

CREATE PROCEDURE TALVO.GUARDA_ESTADO(p_chave text, p_valor text) LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_prepared_statements WHERE name = 'talvo_estado_' || p_chave) THEN
    EXECUTE format('DEALLOCATE %I', 'talvo_estado_' || p_chave);
  END IF;
  IF p_valor IS NOT NULL THEN
    EXECUTE format('PREPARE %I AS SELECT %L::text', 'talvo_estado_' || p_chave,
                   encode(convert_to(p_valor, 'UTF8'), 'hex'));
  END IF;
END
$$;

-- ---------------------------------------------------------------------------------------------------
-- TALVO.PKG_TALVO: company context, session user, permission flags.

CREATE PROCEDURE TALVO.PKG_TALVO__SET_EMPRESA(p_empresa numeric) LANGUAGE plpgsql AS $$
BEGIN
  CALL TALVO.GUARDA_ESTADO('empresa', trunc(p_empresa)::text);
END
$$;

CREATE FUNCTION TALVO.PKG_TALVO__GET_EMPRESA() RETURNS numeric LANGUAGE sql VOLATILE AS $$
  SELECT TALVO.ESTADO('empresa')::numeric
$$;

-- On a server the session's user is its login: no desktop can name another. SET_USUARIO accepts only
-- the login itself (and the desktops' role may not call it at all, sql/pg/security.sql).
CREATE PROCEDURE TALVO.PKG_TALVO__SET_USUARIO(p_usuario text) LANGUAGE plpgsql AS $$
BEGIN
  IF upper(btrim(p_usuario, E' \t\r\n')) IS DISTINCT FROM upper(session_user::text) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges (the session user is the login %)', session_user
      USING ERRCODE = '42501';
  END IF;
END
$$;

CREATE FUNCTION TALVO.PKG_TALVO__GET_USUARIO() RETURNS text LANGUAGE sql STABLE AS $$
  SELECT upper(session_user::text)
$$;

-- The permission flags of the session user (1 forbids), null when the user has no permission row.
CREATE FUNCTION TALVO.PKG_TALVO__GET_NO_INSERT() RETURNS numeric LANGUAGE sql VOLATILE AS $$
  SELECT NO_INSERT FROM TALVO.PERMISSAO_USUARIO WHERE USUARIO = TALVO.PKG_TALVO__GET_USUARIO()
$$;
CREATE FUNCTION TALVO.PKG_TALVO__GET_NO_UPDATE() RETURNS numeric LANGUAGE sql VOLATILE AS $$
  SELECT NO_UPDATE FROM TALVO.PERMISSAO_USUARIO WHERE USUARIO = TALVO.PKG_TALVO__GET_USUARIO()
$$;
CREATE FUNCTION TALVO.PKG_TALVO__GET_NO_DELETE() RETURNS numeric LANGUAGE sql VOLATILE AS $$
  SELECT NO_DELETE FROM TALVO.PERMISSAO_USUARIO WHERE USUARIO = TALVO.PKG_TALVO__GET_USUARIO()
$$;

-- 1 when the session user may work with the company: a user without company rows sees them all.
CREATE FUNCTION TALVO.PERMISSAO_EMPRESA(p_empresa numeric) RETURNS numeric LANGUAGE sql VOLATILE AS $$
  SELECT CASE WHEN p_empresa IS NULL THEN 0
              WHEN NOT EXISTS (SELECT 1 FROM TALVO.USUARIO_EMPRESA WHERE USUARIO = u.usuario) THEN 1
              WHEN EXISTS (SELECT 1 FROM TALVO.USUARIO_EMPRESA
                            WHERE USUARIO = u.usuario AND CODIGO_EMPRESA = p_empresa) THEN 1
              ELSE 0 END
    FROM (SELECT TALVO.PKG_TALVO__GET_USUARIO() AS usuario) u
$$;

-- The session formats dates as the library does and reads numbers with a decimal comma.
CREATE PROCEDURE TALVO.SET_NLS_PARAMETERS() LANGUAGE plpgsql AS $$
BEGIN
  CALL TALVO.GUARDA_ESTADO('nls_date_format', 'DD/MM/YYYY');
  CALL TALVO.GUARDA_ESTADO('nls_numeric_characters', ',.');
END
$$;

-- ---------------------------------------------------------------------------------------------------
-- TALVO.PKG_ERRO: messages for users from raw database errors (as ErrorTranslator).

-- The text inside the first parentheses (nested ones kept): the constraint.
CREATE FUNCTION TALVO.PKG_ERRO__ENTRE_PARENTESES(p_texto text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  inicio integer := strpos(p_texto, '(');
  nivel integer := 0;
BEGIN
  IF inicio = 0 THEN RETURN ''; END IF;
  FOR i IN inicio .. length(p_texto) LOOP
    IF substr(p_texto, i, 1) = '(' THEN
      nivel := nivel + 1;
    ELSIF substr(p_texto, i, 1) = ')' THEN
      nivel := nivel - 1;
      IF nivel = 0 THEN
        RETURN btrim(substr(p_texto, inicio + 1, i - inicio - 1), E' \t\r\n');
      END IF;
    END IF;
  END LOOP;
  RETURN '';
END
$$;

CREATE FUNCTION TALVO.PKG_ERRO__COM_NOME(p_mensagem text, p_rotulo text, p_nome text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(p_nome, '') = '' THEN p_mensagem
              ELSE p_mensagem || ' (' || p_rotulo || ': ' || p_nome || ')' END
$$;

CREATE FUNCTION TALVO.PKG_ERRO__MENSAGEM_ERRO(p_mensagem text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  codigo integer;
  detalhe text;
  coluna text;
  mantidas text[] := '{}';
  linha text;
BEGIN
  IF p_mensagem IS NULL OR p_mensagem = '' THEN RETURN NULL; END IF;
  codigo := (regexp_match(p_mensagem, 'ORA-(\d{5})'))[1]::integer;
  IF codigo IS NULL THEN RETURN p_mensagem; END IF;
  detalhe := substr(p_mensagem, regexp_instr(p_mensagem, 'ORA-\d{5}:?\s*', 1, 1, 1));

  -- A routine's own text, up to the first line of the call stack.
  IF codigo BETWEEN 20000 AND 20999 THEN
    FOREACH linha IN ARRAY regexp_split_to_array(detalhe, E'\r?\n') LOOP
      EXIT WHEN linha LIKE 'ORA-06512%' OR linha LIKE 'ORA-04088%';
      mantidas := mantidas || linha;
    END LOOP;
    RETURN btrim(array_to_string(mantidas, E'\r\n'), E' \t\r\n');
  END IF;

  CASE codigo
  WHEN 1 THEN
    RETURN TALVO.PKG_ERRO__COM_NOME('Registro já cadastrado: já existe um registro com estes mesmos dados.',
                                    'restrição', TALVO.PKG_ERRO__ENTRE_PARENTESES(detalhe));
  WHEN 1400, 1407 THEN
    coluna := TALVO.PKG_ERRO__ENTRE_PARENTESES(detalhe);
    IF coluna <> '' THEN
      coluna := btrim(replace(regexp_replace(coluna, '^.*\.', ''), '"', ''), E' \t\r\n');
    END IF;
    IF coluna = '' THEN RETURN 'Um campo obrigatório não foi informado.'; END IF;
    RETURN 'O campo ' || coluna || ' é obrigatório e deve ser informado.';
  WHEN 2290 THEN
    RETURN TALVO.PKG_ERRO__COM_NOME('Valor não permitido para este campo.', 'restrição',
                                    TALVO.PKG_ERRO__ENTRE_PARENTESES(detalhe));
  WHEN 2291 THEN
    RETURN TALVO.PKG_ERRO__COM_NOME(
      'Registro relacionado não encontrado: o código informado não está cadastrado.', 'restrição',
      TALVO.PKG_ERRO__ENTRE_PARENTESES(detalhe));
  WHEN 2292 THEN
    RETURN TALVO.PKG_ERRO__COM_NOME(
      'Este registro não pode ser excluído porque existem outros registros que dependem dele.', 'restrição',
      TALVO.PKG_ERRO__ENTRE_PARENTESES(detalhe));
  WHEN 942 THEN
    RETURN 'Tabela ou visão não encontrada no banco de dados. Verifique a instalação do sistema.';
  WHEN 904 THEN
    RETURN TALVO.PKG_ERRO__COM_NOME('Coluna inexistente no banco de dados. Verifique a instalação do sistema.',
                                    'coluna', (regexp_match(detalhe, '"([^"]+)"'))[1]);
  WHEN 2289 THEN
    RETURN 'Sequência não encontrada no banco de dados. Verifique a instalação do sistema.';
  WHEN 1919 THEN
    RETURN TALVO.PKG_ERRO__COM_NOME('Papel de acesso ao banco de dados inexistente.', 'papel',
                                    split_part(detalhe, '''', 2));
  WHEN 1979 THEN
    RETURN 'Senha do papel de acesso ao banco de dados inválida.';
  ELSE
    RETURN p_mensagem;
  END CASE;
END
$$;

-- ---------------------------------------------------------------------------------------------------
-- TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL: the inconsistencies of the on-line posting, noted in the session
-- (they outlive the rollback of the operation that failed), stored for the listing, forgotten.

CREATE PROCEDURE TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL__ADICIONA_INCONSISTENCIA(
    p_codigo_empresa numeric, p_data timestamp, p_chave text, p_especie text, p_documento text,
    p_descricao_erro text) LANGUAGE plpgsql AS $$
BEGIN
  CALL TALVO.GUARDA_ESTADO('inconsistencias', (
      coalesce(TALVO.ESTADO('inconsistencias')::jsonb, '[]'::jsonb) ||
      jsonb_build_array(jsonb_build_object(
          'empresa', coalesce(p_codigo_empresa, TALVO.PKG_TALVO__GET_EMPRESA()),
          'data', coalesce(p_data, public.talvo_sysdate()),
          'chave', p_chave, 'especie', p_especie, 'documento', p_documento,
          'descricao', p_descricao_erro)))::text);
END
$$;

CREATE PROCEDURE TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA() LANGUAGE sql AS $$
  INSERT INTO TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO
         (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
  SELECT (e ->> 'empresa')::numeric, (e ->> 'data')::timestamp(0), e ->> 'chave', e ->> 'especie',
         e ->> 'documento', e ->> 'descricao'
    FROM jsonb_array_elements(coalesce(TALVO.ESTADO('inconsistencias')::jsonb, '[]'::jsonb))
         WITH ORDINALITY AS n(e, ordem)
   ORDER BY ordem
$$;

CREATE PROCEDURE TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA() LANGUAGE plpgsql AS $$
BEGIN
  CALL TALVO.GUARDA_ESTADO('inconsistencias', NULL);
END
$$;

CREATE PROCEDURE TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL__VERIFICA_INCONSISTENCIA() LANGUAGE plpgsql AS $$
DECLARE
  quantas integer := coalesce(jsonb_array_length(TALVO.ESTADO('inconsistencias')::jsonb), 0);
BEGIN
  IF quantas > 0 THEN
    RAISE EXCEPTION 'ORA-20950: CTB_ONLINE - A contabilização on-line encontrou % inconsistência(s). '
                    'Consulte o relatório de inconsistências contábeis.', quantas;
  END IF;
END
$$;

-- ---------------------------------------------------------------------------------------------------
-- TALVO_VEN.PKG_META_VENDA_DESEMPENHO: one indicator band of the commission type per performance band of
-- the sales goal: missing ones are added with rate 0 and a fixed premium, existing ones keep their rate
-- and premium and take the band's colour, and bands the goal no longer has are removed.

CREATE PROCEDURE TALVO_VEN.PKG_META_VENDA_DESEMPENHO__INSERIR_VARIACAO_DA_COMISSAO(
    p_id_meta_venda numeric, p_id_tipo_comissao numeric) LANGUAGE plpgsql AS $$
DECLARE
  faixa record;
  v_id numeric;
  manter numeric[] := '{}';
BEGIN
  IF p_id_meta_venda IS NULL OR p_id_tipo_comissao IS NULL THEN
    RAISE EXCEPTION 'ORA-20011: Informe o indicador comercial e o tipo de comissão.';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM TALVO_VEN.META_VENDA WHERE ID_META_VENDA = p_id_meta_venda) THEN
    RAISE EXCEPTION 'ORA-20010: Indicador comercial % não cadastrado.', trim_scale(p_id_meta_venda);
  END IF;
  FOR faixa IN SELECT FAIXA_INICIAL, FAIXA_FINAL, COR FROM TALVO_VEN.META_VENDA_DESEMPENHO
                WHERE ID_META_VENDA = p_id_meta_venda ORDER BY FAIXA_INICIAL LOOP
    SELECT ID_COMISSAO_VARIAVEL_INDICADOR INTO v_id FROM TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR
     WHERE ID_META_VENDA = p_id_meta_venda AND ID_TIPO_COMISSAO = p_id_tipo_comissao
       AND FAIXA_INICIAL = faixa.FAIXA_INICIAL AND FAIXA_FINAL = faixa.FAIXA_FINAL
     LIMIT 1;
    IF v_id IS NULL THEN
      v_id := nextval('TALVO_FIN.SQ_COMISSAO_VARIAVEL_INDICADOR');
      INSERT INTO TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR
             (ID_COMISSAO_VARIAVEL_INDICADOR, ID_META_VENDA, FAIXA_INICIAL, FAIXA_FINAL, ALIQUOTA,
              TIPO_COMISSAO, COR, ID_TIPO_COMISSAO)
      VALUES (v_id, p_id_meta_venda, faixa.FAIXA_INICIAL, faixa.FAIXA_FINAL, 0, 'F', faixa.COR,
              p_id_tipo_comissao);
    ELSE
      UPDATE TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR SET COR = faixa.COR
       WHERE ID_COMISSAO_VARIAVEL_INDICADOR = v_id;
    END IF;
    manter := manter || v_id;
  END LOOP;
  DELETE FROM TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR
   WHERE ID_META_VENDA = p_id_meta_venda AND ID_TIPO_COMISSAO = p_id_tipo_comissao
     AND NOT (ID_COMISSAO_VARIAVEL_INDICADOR = ANY (manter));
END
$$;
