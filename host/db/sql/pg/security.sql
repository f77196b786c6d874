-- The application's sessions work as the server role TALVO_USER, which SET ROLE TALVO_USER IDENTIFIED
-- BY ... enables once the password is checked (RolePasswords). The role owns the host's tables, views
-- and sequences; the role passwords stay with the administrator who created the schemas, and the
-- session reaches them only through TALVO.CONFERE_SENHA_PAPEL, which answers yes or no.
DO $$
BEGIN
  CREATE ROLE TALVO_USER NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
  NULL; -- made for another database of the server, or by a session creating one at the same time
END
$$;
GRANT USAGE, CREATE ON SCHEMA TALVO, TALVO_FIN, TALVO_FIS, TALVO_VEN TO TALVO_USER;

DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT c.oid::regclass AS nome,
                  CASE c.relkind WHEN 'r' THEN 'TABLE' WHEN 'v' THEN 'VIEW' ELSE 'SEQUENCE' END AS tipo
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE n.nspname IN ('talvo', 'talvo_fin', 'talvo_fis', 'talvo_ven')
              AND c.relkind IN ('r', 'v', 'S')
              AND c.oid <> 'talvo.papel_banco'::regclass
  LOOP
    EXECUTE format('ALTER %s %s OWNER TO TALVO_USER', r.tipo, r.nome);
  END LOOP;
END
$$;
REVOKE ALL ON TALVO.PAPEL_BANCO FROM PUBLIC;

-- PBKDF2 with HMAC-SHA256, one block of 32 bytes: the digest RolePasswords stores.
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

-- 1 when the password opens the role, 0 when it does not, null for a role that has no password. Runs
-- with its owner's rights, which the session does not have.
CREATE FUNCTION TALVO.CONFERE_SENHA_PAPEL(p_papel text, p_senha text) RETURNS numeric
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r record;
BEGIN
  SELECT SALT, HASH_SENHA, ITERACOES INTO r FROM TALVO.PAPEL_BANCO WHERE NOME_PAPEL = upper(btrim(p_papel));
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  RETURN CASE WHEN TALVO.PBKDF2_SHA256(convert_to(coalesce(p_senha, ''), 'UTF8'), decode(r.SALT, 'hex'),
                                       r.ITERACOES::integer) = decode(r.HASH_SENHA, 'hex')
              THEN 1 ELSE 0 END;
END
$$;
REVOKE ALL ON FUNCTION TALVO.CONFERE_SENHA_PAPEL(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION TALVO.CONFERE_SENHA_PAPEL(text, text) TO TALVO_USER;
