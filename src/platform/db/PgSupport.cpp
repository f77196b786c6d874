// The objects the dialect layer's PostgreSQL target relies on, created in the schema public of a
// database the first time a session finds them missing: the one-row table DUAL, SYSDATE with the
// layer's clock offset, Oracle's TO_DATE (with the time), TRUNC and arithmetic of dates in days, numbers
// turned to text the way Oracle writes them (.5, not 0.5) for TO_CHAR and concatenation, the few
// built-ins PostgreSQL lacks, and the search folding of TextFold.

#include "PgErrors.h"
#include "PgResult.h"
#include "PgSession.h"

#include "db/EDatabaseError.h"
#include "db/TextFold.h"

namespace talvo::db {

namespace {

// Bump the version when the script changes: sessions then bring an older database up to date.
constexpr const char* kSupportVersion = "6";

// Runs inside installPgSupport's transaction, which SET LOCAL needs. Operators are dropped first
// because PostgreSQL has no CREATE OR REPLACE for them. talvo_date_diff and last_day name
// pg_catalog's minus explicitly, since a bare one could resolve to public's, which calls
// talvo_date_diff itself. Examples: talvo_number_text turns -0.50 into -.5; substr('ABCDE', -3, 2)
// starts at 5 - 3 + 1 = 3 and gives CD; dates 60 hours apart differ by 216000 / 86400 = 2.5;
// last_day keeps the time of day, so 15 January 10:30 becomes 31 January 10:30.
constexpr const char* kSupportScript = R"SQL(
CREATE TABLE IF NOT EXISTS public.dual(dummy VARCHAR(1));
INSERT INTO public.dual SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM public.dual);
GRANT SELECT ON public.dual TO PUBLIC;

CREATE OR REPLACE FUNCTION public.talvo_sysdate() RETURNS timestamp(0) LANGUAGE sql STABLE AS $$
  SELECT (localtimestamp(0) + make_interval(secs =>
          coalesce(nullif(current_setting('talvo.clock_offset', true), ''), '0')::double precision))::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.to_date(text, text) RETURNS timestamp(0) LANGUAGE sql STABLE STRICT AS $$
  SELECT to_timestamp($1, $2)::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.to_date(text) RETURNS timestamp(0) LANGUAGE sql STABLE STRICT AS $$
  SELECT CASE WHEN $1 ~ '^\d{4}-' THEN $1::timestamp(0)
              ELSE to_timestamp($1, CASE WHEN length($1) > 10 THEN 'DD/MM/YYYY HH24:MI:SS' ELSE 'DD/MM/YYYY' END)::timestamp(0) END
$$;
CREATE OR REPLACE FUNCTION public.talvo_number_text(numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT regexp_replace(trim_scale($1)::text, '^(-?)0\.', '\1.')
$$;
CREATE OR REPLACE FUNCTION public.to_char(numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT public.talvo_number_text($1)
$$;
CREATE OR REPLACE FUNCTION public.talvo_text(anyelement) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT $1::text
$$;
CREATE OR REPLACE FUNCTION public.talvo_text(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT $1
$$;
CREATE OR REPLACE FUNCTION public.talvo_text(character) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT concat($1)
$$;
CREATE OR REPLACE FUNCTION public.talvo_text(numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT public.talvo_number_text($1)
$$;
CREATE OR REPLACE FUNCTION public.talvo_text(double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT public.talvo_number_text($1::numeric)
$$;
CREATE OR REPLACE FUNCTION public.to_char(timestamp) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT to_char($1, 'DD/MM/YYYY HH24:MI:SS')
$$;
CREATE OR REPLACE FUNCTION public.trunc(timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT date_trunc('day', $1)::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.trunc(timestamp, text) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT date_trunc(CASE upper($2) WHEN 'MM' THEN 'month' WHEN 'MONTH' THEN 'month' WHEN 'YYYY' THEN 'year'
                                   WHEN 'YEAR' THEN 'year' WHEN 'HH' THEN 'hour' WHEN 'HH24' THEN 'hour'
                                   WHEN 'MI' THEN 'minute' ELSE 'day' END, $1)::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.substr(text, integer) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT CASE WHEN $2 >= 0 THEN pg_catalog.substr($1, greatest($2, 1))
              WHEN -$2 > length($1) THEN NULL ELSE pg_catalog.right($1, -$2) END
$$;
CREATE OR REPLACE FUNCTION public.substr(text, integer, integer) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT CASE WHEN $3 < 1 THEN NULL
              WHEN $2 >= 0 THEN pg_catalog.substr($1, greatest($2, 1), $3)
              WHEN -$2 > length($1) THEN NULL ELSE pg_catalog.substr($1, length($1) + $2 + 1, $3) END
$$;
CREATE OR REPLACE FUNCTION public.substr(text, numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT public.substr($1, trunc($2)::integer)
$$;
CREATE OR REPLACE FUNCTION public.substr(text, numeric, numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT public.substr($1, trunc($2)::integer, trunc($3)::integer)
$$;
CREATE OR REPLACE FUNCTION public.instr(text, text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT strpos($1, $2)
$$;
CREATE OR REPLACE FUNCTION public.replace(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT replace($1, $2, '')
$$;
CREATE OR REPLACE FUNCTION public.add_months(timestamp, numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT ($1 + make_interval(months => $2::integer))::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.last_day(timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT (date_trunc('month', $1) + interval '1 month' - interval '1 day' + ($1 OPERATOR(pg_catalog.-) date_trunc('day', $1)))::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.talvo_date_add(timestamp, numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT ($1 + $2 * interval '1 day')::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.talvo_date_sub(timestamp, numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT ($1 - $2 * interval '1 day')::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.talvo_date_add(timestamp, integer) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT ($1 + $2 * interval '1 day')::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.talvo_date_sub(timestamp, integer) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT ($1 - $2 * interval '1 day')::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.talvo_date_diff(timestamp, timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT (extract(epoch FROM $1 OPERATOR(pg_catalog.-) $2) / 86400)::numeric
$$;
SET LOCAL client_min_messages = warning;
DROP OPERATOR IF EXISTS public.+ (timestamp, numeric);
DROP OPERATOR IF EXISTS public.- (timestamp, numeric);
DROP OPERATOR IF EXISTS public.+ (timestamp, integer);
DROP OPERATOR IF EXISTS public.- (timestamp, integer);
DROP OPERATOR IF EXISTS public.- (timestamp, timestamp);
DROP OPERATOR IF EXISTS public.- (numeric, numeric);
DROP OPERATOR IF EXISTS public.- (double precision, double precision);
CREATE OPERATOR public.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = public.talvo_date_add);
CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = public.talvo_date_sub);
CREATE OPERATOR public.+ (LEFTARG = timestamp, RIGHTARG = integer, FUNCTION = public.talvo_date_add);
CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = integer, FUNCTION = public.talvo_date_sub);
CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = public.talvo_date_diff);
CREATE OPERATOR public.- (LEFTARG = numeric, RIGHTARG = numeric, FUNCTION = pg_catalog.numeric_sub);
CREATE OPERATOR public.- (LEFTARG = double precision, RIGHTARG = double precision, FUNCTION = pg_catalog.float8mi);
)SQL";

// Tells whether the database carries exactly this version of the support objects, going by the
// comment on public.dual and not by looking at the objects themselves. A change to the script
// without a new kSupportVersion therefore never reaches a database already marked with that
// version.
bool current(PgSession& session) {
    // to_regclass gives null for a missing table where a cast to regclass would raise an error, so
    // a new database simply answers with a null description.
    PgResult r(session.exec("SELECT obj_description(to_regclass('public.dual'), 'pg_class')"));
    // libpq returns an empty string for a null value, which differs from the expected text, so a
    // missing table or comment counts as not current. The comparison is for equality: with version
    // 6 only "talvo support 6" passes, and any other text leads to the install. The prefix must
    // stay the same as in the COMMENT statement of installPgSupport.
    return r.ok() && r.rows() == 1 &&
           QByteArray(PQgetvalue(r.get(), 0, 0)) == QByteArray("talvo support ") + kSupportVersion;
}

// Every statement calls the support objects: they are trusted only when a superuser or talvo_owner owns
// them, never a role a desktop could be (a function it planted would run with the rights of whoever
// calls it). The roles owning one of their names otherwise, if any.
QString untrustedOwners(PgSession& session) {
    // Functions, the two operator names and the table dual are gathered by owner, and what remains
    // are the owners that are neither superusers nor talvo_owner. The backslash makes the
    // underscore in the LIKE pattern literal instead of a wildcard. A support function whose name
    // does not begin with talvo_ has to be added to the list of names, or its owner goes
    // unchecked. DISTINCT names a role once however many objects it owns.
    PgResult r(session.exec(R"SQL(
SELECT string_agg(DISTINCT r.rolname, ', ')
  FROM (SELECT proowner AS owner FROM pg_proc
         WHERE pronamespace = 'public'::regnamespace
           AND (proname LIKE 'talvo\_%' OR proname IN ('dual', 'to_date', 'to_char', 'trunc', 'substr', 'instr',
                                                       'replace', 'add_months', 'last_day'))
        UNION ALL
        SELECT oprowner FROM pg_operator WHERE oprnamespace = 'public'::regnamespace AND oprname IN ('+', '-')
        UNION ALL
        SELECT relowner FROM pg_class WHERE oid = to_regclass('public.dual')) o
  JOIN pg_roles r ON r.oid = o.owner
 WHERE NOT (r.rolsuper OR r.rolname = 'talvo_owner'))SQL"));
    // string_agg over no rows still returns one row, holding null; that is the usual case, in
    // which no other role owns any of the names.
    if (!r.ok() || r.rows() != 1 || PQgetisnull(r.get(), 0, 0)) return {};
    return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

} // namespace

// Called at the end of the PgSession constructor, when the encoding, search_path and lock_timeout
// are already set; an exception from here means that no session comes into being. The BEGIN and
// COMMIT below are sent as plain scripts and not through begin() and commit(), so the session's
// transaction flags know nothing of them.
void installPgSupport(PgSession& session) {
    // The usual start of a session: the objects are in place, and two short queries settle it
    // without a transaction or the advisory lock.
    if (current(session)) {
        // The owners are checked each time a session finds the objects current, since ownership
        // can change while the version comment stays the same. The roles found are named in the
        // message for the administrator.
        if (const QString owners = untrustedOwners(session); !owners.isEmpty())
            throw EDatabaseError(
                QStringLiteral("ORA-01031: insufficient privileges (the support objects in the schema public "
                               "belong to %1, which the application does not trust; the administrator "
                               "creates them anew with talvo-sql --init)")
                    .arg(owners));
        return;
    }
    // One session installs; the others wait for it and then find the objects in place.
    session.execNative(QStringLiteral("BEGIN; SELECT pg_advisory_xact_lock(7411001);"));
    // The explicit BEGIN keeps the transaction open across the separate calls that follow. The
    // lock belongs to that transaction, so the server releases it at the commit or the rollback
    // and no unlock call is needed.
    try {
        // Asked again under the lock: another session may have finished the install between the
        // first check and the moment the lock was granted. In that case nothing is left to do but
        // end the transaction.
        if (!current(session)) {
            // Both texts go to the server as one script, so an error in any statement fails the
            // whole call and leads to the rollback below.
            session.execNative(QString::fromUtf8(kSupportScript) + TextFold::serverDefinition());
            // The version mark comes after the objects and commits together with them, so other
            // sessions never see the new version beside a half-finished install. This is the text
            // that current() compares.
            session.execNative(QStringLiteral("COMMENT ON TABLE public.dual IS 'talvo support %1'")
                                   .arg(QLatin1String(kSupportVersion)));
        }
        // Makes the objects and their mark visible at once and lets the next waiting session go on
        // to its own check. It also runs when nothing was installed, to end the transaction and
        // free the lock.
        session.execNative(QStringLiteral("COMMIT"));
    } catch (...) {
        // Sent with exec, whose result is not examined: execNative throws on failure, and that new
        // error would take the place of the one being handled.
        PgResult(session.exec("ROLLBACK"));
        // Passes on the original error, so that the caller learns which statement of the install
        // failed and why.
        throw;
    }
}

} // namespace talvo::db
