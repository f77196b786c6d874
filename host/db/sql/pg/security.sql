-- Who may do what on a server. Two roles of the server, made once per cluster and used by every host
-- database in it:
--   talvo_owner    owns the schemas, their tables, views, sequences and routines, and the support
--                  objects in public; nobody logs in as it.
--   talvo_desktop  the group of the people who work with the windows: it reads what they read, writes
--                  what they write, draws from the sequences they draw from and calls the routines they
--                  call, and creates nothing anywhere. Each person logs in as a role of their own that
--                  is a member of it (CREATE ROLE maria LOGIN; GRANT talvo_desktop TO maria;), and is the
--                  session's user by that login.
-- The role passwords (TALVO.PAPEL_BANCO) stay with the administrator who created the schemas: sessions
-- reach them only through TALVO.CONFERE_SENHA_PAPEL, which tells a wrong password by an error.
DO $$
BEGIN
  CREATE ROLE talvo_owner NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
  NULL; -- made for another database of the server, or by a session creating one at the same time
END
$$;
DO $$
BEGIN
  CREATE ROLE talvo_desktop NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
  NULL;
END
$$;
DO $$
BEGIN
  -- An administrator without superuser rights hands objects over only to a role it is a member of.
  IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
    EXECUTE format('GRANT talvo_owner TO %I', current_user);
  END IF;
END
$$;
-- The session's own start, which TALVO.SESSAO_ATUAL reads with the owner's rights, is shown only to the
-- session's role or to this one.
DO $$
BEGIN
  IF NOT pg_has_role('talvo_owner', 'pg_read_all_stats', 'MEMBER') THEN
    GRANT pg_read_all_stats TO talvo_owner;
  END IF;
EXCEPTION WHEN OTHERS THEN
  -- granted meanwhile by a session creating another database
  IF NOT pg_has_role('talvo_owner', 'pg_read_all_stats', 'MEMBER') THEN
    RAISE;
  END IF;
END
$$;

-- Nobody but the owners creates objects where a session looks for names.
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
REVOKE ALL ON SCHEMA TALVO, TALVO_FIN, TALVO_FIS, TALVO_VEN FROM PUBLIC;
ALTER SCHEMA TALVO OWNER TO talvo_owner;
ALTER SCHEMA TALVO_FIN OWNER TO talvo_owner;
ALTER SCHEMA TALVO_FIS OWNER TO talvo_owner;
ALTER SCHEMA TALVO_VEN OWNER TO talvo_owner;
GRANT USAGE ON SCHEMA TALVO, TALVO_FIN, TALVO_FIS, TALVO_VEN TO talvo_desktop;

-- The check of a role's password, with its owner's rights (the session cannot read the digests). A wrong
-- password is an error, and the procedure runs only as a call statement: no query can ask it.
CREATE FUNCTION TALVO.PBKDF2_SHA256(p_senha bytea, p_sal bytea, p_iteracoes integer) RETURNS bytea
  LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  chave bytea := p_senha;
  interna bytea;
  externa bytea;
  u bytea;
  t bit(256);
BEGIN
  IF length(chave) > 64 THEN
    chave := sha256(chave);
  END IF;
  chave := chave || decode(repeat('00', 64 - length(chave)), 'hex');
  interna := chave;
  externa := chave;
  FOR i IN 0..63 LOOP
    interna := set_byte(interna, i, get_byte(chave, i) # 54);
    externa := set_byte(externa, i, get_byte(chave, i) # 92);
  END LOOP;
  u := sha256(externa || sha256(interna || p_sal || decode('00000001', 'hex')));
  t := ('x' || encode(u, 'hex'))::bit(256);
  FOR i IN 2..p_iteracoes LOOP
    u := sha256(externa || sha256(interna || u));
    t := t # ('x' || encode(u, 'hex'))::bit(256);
  END LOOP;
  u := decode(repeat('00', 32), 'hex');
  FOR i IN 0..31 LOOP
    u := set_byte(u, i, substring(t FROM i * 8 + 1 FOR 8)::integer);
  END LOOP;
  RETURN u;
END
$$;

CREATE PROCEDURE TALVO.CONFERE_SENHA_PAPEL(p_papel text, p_senha text)
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r record;
BEGIN
  SELECT SALT, HASH_SENHA, ITERACOES INTO r FROM TALVO.PAPEL_BANCO WHERE NOME_PAPEL = upper(btrim(p_papel));
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', upper(btrim(p_papel));
  END IF;
  IF TALVO.PBKDF2_SHA256(convert_to(coalesce(p_senha, ''), 'UTF8'), decode(r.SALT, 'hex'),
                         r.ITERACOES::integer) <> decode(r.HASH_SENHA, 'hex') THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', upper(btrim(p_papel));
  END IF;
END
$$;

-- The rights of TALVO.PERMISSAO_USUARIO, held by the server for the commission tables: a statement the
-- session's user may not send fails, whatever sent it.
CREATE FUNCTION TALVO.CONFERE_PERMISSAO() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  sem_incluir numeric;
  sem_alterar numeric;
  sem_excluir numeric;
BEGIN
  SELECT NO_INSERT, NO_UPDATE, NO_DELETE INTO sem_incluir, sem_alterar, sem_excluir
    FROM TALVO.PERMISSAO_USUARIO WHERE USUARIO = upper(session_user::text);
  IF (TG_OP = 'INSERT' AND sem_incluir = 1) OR (TG_OP = 'UPDATE' AND sem_alterar = 1) OR
     (TG_OP = 'DELETE' AND sem_excluir = 1) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges (% on %.% by %)', TG_OP, TG_TABLE_SCHEMA,
                    TG_TABLE_NAME, upper(session_user::text) USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END
$$;

DO $$
DECLARE
  tabela text;
BEGIN
  FOREACH tabela IN ARRAY ARRAY['tipo_comissao', 'tipo_comissao_imposto', 'tipo_comissao_variavel',
                                'criterio_comissao_fixa', 'criterio_comissao_sobre_preco',
                                'criterio_comissao_margem', 'comissao_variavel_volume',
                                'comissao_variavel_indicador'] LOOP
    EXECUTE format('CREATE TRIGGER confere_permissao BEFORE INSERT OR UPDATE OR DELETE ON talvo_fin.%I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION TALVO.CONFERE_PERMISSAO()', tabela);
    EXECUTE format('GRANT INSERT, UPDATE, DELETE ON talvo_fin.%I TO talvo_desktop', tabela);
  END LOOP;
  FOREACH tabela IN ARRAY ARRAY['sq_tipo_comissao', 'sq_tipo_comissao_imposto', 'sq_tipo_comissao_variavel',
                                'sq_criterio_comissao_fixa', 'sq_criterio_comissao_sobre_pre',
                                'sq_criterio_comissao_margem', 'sq_comissao_variavel_volume',
                                'sq_comissao_variavel_indicador'] LOOP
    EXECUTE format('GRANT USAGE ON SEQUENCE talvo_fin.%I TO talvo_desktop', tabela);
  END LOOP;
END
$$;

-- Rows of one session: the session table and the accounting inconsistencies, as Oracle's session-private
-- tables. Each desktop sees, adds and deletes its own rows only; the views and routines reach the rows
-- with the rights of the session that calls them. The cleanup of ended sessions runs as the owner.
ALTER TABLE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO RENAME TO INCONSISTENCIA_CONTABILIZACAO_DADOS;
ALTER TABLE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_DADOS
  ADD COLUMN SESSAO VARCHAR(64) DEFAULT TALVO.SESSAO_ATUAL() NOT NULL;
CREATE VIEW TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO WITH (security_invoker = true) AS
SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO
  FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_DADOS;
ALTER TABLE TALVO.TALVO_SESSION_DADOS ENABLE ROW LEVEL SECURITY;
ALTER TABLE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_DADOS ENABLE ROW LEVEL SECURITY;
CREATE POLICY da_sessao ON TALVO.TALVO_SESSION_DADOS
  USING (SESSAO = TALVO.SESSAO_ATUAL()) WITH CHECK (SESSAO = TALVO.SESSAO_ATUAL());
CREATE POLICY da_sessao ON TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_DADOS
  USING (SESSAO = TALVO.SESSAO_ATUAL()) WITH CHECK (SESSAO = TALVO.SESSAO_ATUAL());
ALTER VIEW TALVO.TALVO_SESSION SET (security_invoker = true);
ALTER FUNCTION TALVO.LIMPA_SESSOES_ENCERRADAS() SECURITY DEFINER SET search_path = pg_catalog, pg_temp;
GRANT SELECT, INSERT, UPDATE, DELETE ON TALVO.TALVO_SESSION, TALVO.TALVO_SESSION_DADOS,
  TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO, TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_DADOS TO talvo_desktop;

-- Everything else of the schemas is read, the role passwords excepted; routines are called by the
-- desktops, SET_USUARIO and the internals excepted.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT c.oid::regclass AS nome, c.relkind
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE n.nspname IN ('talvo', 'talvo_fin', 'talvo_fis', 'talvo_ven')
              AND c.relkind IN ('r', 'v', 'S')
              AND c.oid <> 'talvo.papel_banco'::regclass
  LOOP
    EXECUTE format('ALTER %s %s OWNER TO talvo_owner',
                   CASE r.relkind WHEN 'r' THEN 'TABLE' WHEN 'v' THEN 'VIEW' ELSE 'SEQUENCE' END, r.nome);
    IF r.relkind IN ('r', 'v') THEN
      EXECUTE format('GRANT SELECT ON %s TO talvo_desktop', r.nome);
    END IF;
  END LOOP;
  FOR r IN SELECT p.oid::regprocedure AS nome, p.prokind, p.proname
             FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname IN ('talvo', 'talvo_fin', 'talvo_fis', 'talvo_ven')
  LOOP
    EXECUTE format('ALTER %s %s OWNER TO talvo_owner',
                   CASE r.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, r.nome);
    EXECUTE format('REVOKE ALL ON %s %s FROM PUBLIC',
                   CASE r.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, r.nome);
    IF r.proname NOT IN ('pkg_talvo__set_usuario', 'pbkdf2_sha256', 'confere_permissao',
                         'limpa_sessoes_encerradas') THEN
      EXECUTE format('GRANT EXECUTE ON %s %s TO talvo_desktop',
                     CASE r.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, r.nome);
    END IF;
  END LOOP;
  -- The support objects of the dialect layer in public (PgSupport), created by this session.
  FOR r IN SELECT p.oid::regprocedure AS nome FROM pg_proc p
            WHERE p.pronamespace = 'public'::regnamespace AND p.proowner = current_user::regrole
  LOOP
    EXECUTE format('ALTER FUNCTION %s OWNER TO talvo_owner', r.nome);
  END LOOP;
  FOR r IN SELECT o.oid::regoperator AS nome FROM pg_operator o
            WHERE o.oprnamespace = 'public'::regnamespace AND o.oprowner = current_user::regrole
  LOOP
    EXECUTE format('ALTER OPERATOR %s OWNER TO talvo_owner', r.nome);
  END LOOP;
  IF (SELECT relowner FROM pg_class WHERE oid = 'public.dual'::regclass) = current_user::regrole THEN
    ALTER TABLE public.dual OWNER TO talvo_owner;
  END IF;
END
$$;
REVOKE ALL ON TALVO.PAPEL_BANCO FROM PUBLIC;
GRANT SELECT ON TALVO.PAPEL_BANCO TO talvo_owner;
-- Tables and views the administrator adds to the schemas later are read by the desktops as well.
ALTER DEFAULT PRIVILEGES IN SCHEMA TALVO, TALVO_FIN, TALVO_FIS, TALVO_VEN GRANT SELECT ON TABLES TO talvo_desktop;
