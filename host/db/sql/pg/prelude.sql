-- The host schemas on a PostgreSQL server, created anew: what comes before the tables generated from
-- schema.sql (see PgHostScript).
SET LOCAL client_min_messages = warning;
DROP SCHEMA IF EXISTS TALVO, TALVO_FIN, TALVO_FIS, TALVO_VEN CASCADE;
CREATE SCHEMA TALVO;
CREATE SCHEMA TALVO_FIN;
CREATE SCHEMA TALVO_FIS;
CREATE SCHEMA TALVO_VEN;

-- The server session a statement runs in: its process and the time it started, so that a later
-- session given the same process id is another session.
-- With its owner's rights: the server shows a session's start only to the role that opened it, and the
-- application works under another role (sql/pg/security.sql).
CREATE FUNCTION TALVO.SESSAO_ATUAL() RETURNS VARCHAR LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $$
  SELECT pg_backend_pid()::text || '@' || extract(epoch FROM backend_start)::text
    FROM pg_stat_activity WHERE pid = pg_backend_pid()
$$;
