-- The session table as Oracle's session-private temporary table: every desktop's session sees, adds
-- and deletes only its own rows (the parameters the host hands over to the plug-in).
CREATE VIEW TALVO.TALVO_SESSION AS
SELECT NAME, C_VALUE, N_VALUE, USUARIO, DATA_CRIACAO
  FROM TALVO.TALVO_SESSION_DADOS
 WHERE SESSAO = TALVO.SESSAO_ATUAL()
  WITH CHECK OPTION;
CREATE INDEX IX_TALVO_SESSION_DADOS ON TALVO.TALVO_SESSION_DADOS (SESSAO);

-- The rows of sessions that ended go when a session writes its own.
CREATE FUNCTION TALVO.LIMPA_SESSOES_ENCERRADAS() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM TALVO.TALVO_SESSION_DADOS
   WHERE split_part(SESSAO, '@', 1)::integer NOT IN (SELECT pid FROM pg_stat_activity);
  RETURN NULL;
END
$$;
CREATE TRIGGER TALVO_SESSION_DADOS_LIMPEZA AFTER INSERT ON TALVO.TALVO_SESSION_DADOS
  FOR EACH STATEMENT EXECUTE FUNCTION TALVO.LIMPA_SESSOES_ENCERRADAS();

-- What a desktop's session reads once (the user's rights, the companies a user may work with,
-- configuration) it reads again once any session has changed these tables: each change is announced to
-- the sessions, which listen for it.
CREATE FUNCTION TALVO.AVISA_LEITURAS_DA_SESSAO() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_notify('talvo_session_reads', TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME);
  RETURN NULL;
END
$$;
DO $$
DECLARE
  tabela text;
BEGIN
  FOREACH tabela IN ARRAY ARRAY['talvo.permissao_usuario', 'talvo.usuario_empresa', 'talvo_fis.empresa',
                                'talvo.config_talvo'] LOOP
    EXECUTE format('CREATE TRIGGER avisa_leituras_da_sessao AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %s '
                   'FOR EACH STATEMENT EXECUTE FUNCTION TALVO.AVISA_LEITURAS_DA_SESSAO()', tabela);
  END LOOP;
END
$$;
