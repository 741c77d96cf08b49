#include "core/school/server/serverboard.h"

// Every function runs with the system catalog as its search_path and names the game's objects in
// full; those running as the owner take the caller from session_user.
const QStringList& ServerBoard::migration() {
    static const QStringList steps = {
        // The children whose rows the calling teacher may read, once per statement: a policy
        // that joins per row turns every read into a scan of every school's answers.
        QStringLiteral(R"sql(
CREATE FUNCTION kwaffels.readable_children() RETURNS bigint[]
 LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
 SELECT coalesce(array_agg(c.id), '{}') FROM kwaffels.child c
  JOIN kwaffels.access g ON g.school = c.school AND g.class = c.class
 WHERE g.login = session_user
  AND pg_catalog.pg_has_role(session_user, 'kwaffels_teacher', 'MEMBER') $$)sql"),
        QStringLiteral("REVOKE ALL ON FUNCTION kwaffels.readable_children() FROM PUBLIC"),
        QStringLiteral(
            "GRANT EXECUTE ON FUNCTION kwaffels.readable_children() TO kwaffels_teacher"),
        QStringLiteral("DROP POLICY teacher_reads ON kwaffels.series"),
        QStringLiteral(
            "CREATE POLICY teacher_reads ON kwaffels.series FOR SELECT TO kwaffels_teacher"
            " USING (child_id = ANY ((SELECT kwaffels.readable_children())::bigint[]))"),
        // Deletes follow series.computer_id too, should a computer ever go.
        QStringLiteral("CREATE INDEX IF NOT EXISTS series_computer ON kwaffels.series"
                       " (computer_id)"),

        // School years: the year a school year starts in names it.
        QStringLiteral(R"sql(
CREATE FUNCTION kwaffels.school_year(t timestamptz) RETURNS integer
 LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
 SELECT extract(year FROM (t AT TIME ZONE 'UTC') - interval '7 months')::integer $$)sql"),
        QStringLiteral(R"sql(
CREATE FUNCTION kwaffels.school_year_start(y integer) RETURNS timestamptz
 LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
 SELECT make_timestamptz(y, 8, 1, 0, 0, 0, 'UTC') $$)sql"),

        // The answers move into a table partitioned by shown_at. Index names are the schema's,
        // so the old indexes go first and come back on the new table; the primary key takes
        // shown_at beside the id (a partition's unique key must hold the partition key; the
        // game sends an answer again with the same shown_at, so it is still stored once).
        QStringLiteral(R"sql(
DO $$
DECLARE
 r record;
 indexes text[] := '{}';
 statement text;
 old regclass;
BEGIN
 ALTER TABLE kwaffels.answer RENAME TO answer_unpartitioned;
 old := 'kwaffels.answer_unpartitioned'::regclass;
 FOR r IN SELECT c.conname FROM pg_catalog.pg_constraint c
   WHERE c.conrelid = old AND c.contype = 'p' LOOP
  EXECUTE format('ALTER TABLE kwaffels.answer_unpartitioned RENAME CONSTRAINT %I TO %I',
   r.conname, 'answer_unpartitioned_pkey');
 END LOOP;
 FOR r IN SELECT i.indexrelid::regclass::text AS name,
   pg_catalog.pg_get_indexdef(i.indexrelid) AS def
   FROM pg_catalog.pg_index i
   WHERE i.indrelid = old AND NOT i.indisprimary LOOP
  indexes := indexes || replace(r.def, ' ON kwaffels.answer_unpartitioned ',
   ' ON kwaffels.answer ');
  EXECUTE 'DROP INDEX ' || r.name;
 END LOOP;

 CREATE TABLE kwaffels.answer
  (LIKE kwaffels.answer_unpartitioned INCLUDING ALL EXCLUDING INDEXES)
  PARTITION BY RANGE (shown_at);
 CREATE TABLE kwaffels.answer_other PARTITION OF kwaffels.answer DEFAULT;
 FOR r IN SELECT DISTINCT kwaffels.school_year(a.shown_at) AS y
   FROM kwaffels.answer_unpartitioned a
   UNION SELECT kwaffels.school_year(now()) UNION SELECT kwaffels.school_year(now()) + 1 LOOP
  IF r.y >= 2000 THEN
   EXECUTE format('CREATE TABLE kwaffels.%I PARTITION OF kwaffels.answer'
    ' FOR VALUES FROM (%L) TO (%L)', format('answer_%s_%s', r.y, r.y + 1),
    kwaffels.school_year_start(r.y), kwaffels.school_year_start(r.y + 1));
  END IF;
 END LOOP;
 INSERT INTO kwaffels.answer OVERRIDING SYSTEM VALUE
  SELECT * FROM kwaffels.answer_unpartitioned;

 -- Sequences of serial columns go with their column; identity columns continue after the
 -- highest value copied.
 FOR r IN SELECT s.oid::regclass::text AS seq, a.attname FROM pg_catalog.pg_depend d
   JOIN pg_catalog.pg_class s ON s.oid = d.objid AND s.relkind = 'S'
   JOIN pg_catalog.pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
   WHERE d.refobjid = old AND d.deptype = 'a' LOOP
  EXECUTE format('ALTER SEQUENCE %s OWNED BY kwaffels.answer.%I', r.seq, r.attname);
 END LOOP;
 FOR r IN SELECT a.attname FROM pg_catalog.pg_attribute a
   WHERE a.attrelid = 'kwaffels.answer'::regclass AND a.attidentity <> '' LOOP
  EXECUTE format('SELECT pg_catalog.setval(pg_catalog.pg_get_serial_sequence(%L, %L),'
   ' coalesce((SELECT max(%I) FROM kwaffels.answer), 0) + 1, false)',
   'kwaffels.answer', r.attname, r.attname);
 END LOOP;

 ALTER TABLE kwaffels.answer ADD PRIMARY KEY (id, shown_at);
 FOREACH statement IN ARRAY indexes LOOP
  EXECUTE statement;
 END LOOP;
 FOR r IN SELECT c.conname, pg_catalog.pg_get_constraintdef(c.oid) AS def
   FROM pg_catalog.pg_constraint c WHERE c.conrelid = old AND c.contype = 'f' LOOP
  EXECUTE format('ALTER TABLE kwaffels.answer ADD CONSTRAINT %I %s', r.conname, r.def);
 END LOOP;
 FOR r IN SELECT pg_catalog.pg_get_triggerdef(t.oid) AS def FROM pg_catalog.pg_trigger t
   WHERE t.tgrelid = old AND NOT t.tgisinternal LOOP
  EXECUTE replace(r.def, ' ON kwaffels.answer_unpartitioned ', ' ON kwaffels.answer ');
 END LOOP;

 ALTER TABLE kwaffels.answer ENABLE ROW LEVEL SECURITY;
 ALTER TABLE kwaffels.answer FORCE ROW LEVEL SECURITY;
 FOR r IN SELECT p.policyname, p.permissive, p.cmd, p.qual, p.with_check,
   (SELECT string_agg(CASE WHEN x = 'public' THEN 'PUBLIC' ELSE quote_ident(x) END, ', ')
     FROM unnest(p.roles) x) AS roles
   FROM pg_catalog.pg_policies p
   WHERE p.schemaname = 'kwaffels' AND p.tablename = 'answer_unpartitioned' LOOP
  EXECUTE format('CREATE POLICY %I ON kwaffels.answer AS %s FOR %s TO %s',
    r.policyname, r.permissive, r.cmd, r.roles)
   || coalesce(' USING (' || r.qual || ')', '')
   || coalesce(' WITH CHECK (' || r.with_check || ')', '');
 END LOOP;
 FOR r IN SELECT g.grantee, g.privilege_type FROM information_schema.role_table_grants g
   WHERE g.table_schema = 'kwaffels' AND g.table_name = 'answer_unpartitioned'
   AND g.grantee <> current_user LOOP
  EXECUTE format('GRANT %s ON kwaffels.answer TO %s', r.privilege_type,
   CASE WHEN r.grantee = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(r.grantee) END);
 END LOOP;
 DROP TABLE kwaffels.answer_unpartitioned;
END $$)sql"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS answer_series ON kwaffels.answer (series_id)"),
        QStringLiteral("DROP POLICY teacher_reads ON kwaffels.answer"),
        QStringLiteral(
            "CREATE POLICY teacher_reads ON kwaffels.answer FOR SELECT TO kwaffels_teacher"
            " USING (child_id = ANY ((SELECT kwaffels.readable_children())::bigint[]))"),

        // An answer dated far ahead by a wrong clock is dated at its arrival; on a partitioned
        // table a row may not change partition in its trigger, so it goes in again, once.
        QStringLiteral(R"sql(
CREATE FUNCTION kwaffels.answer_known(p_id uuid) RETURNS boolean
 LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
 SELECT EXISTS (SELECT 1 FROM kwaffels.answer a WHERE a.id = p_id) $$)sql"),
        QStringLiteral("REVOKE ALL ON FUNCTION kwaffels.answer_known(uuid) FROM PUBLIC"),
        QStringLiteral(
            "GRANT EXECUTE ON FUNCTION kwaffels.answer_known(uuid) TO kwaffels_computer"),
        QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION kwaffels.answer_arrival() RETURNS trigger
 LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
 IF NEW.shown_at > now() + interval '1 day' THEN
  IF NOT kwaffels.answer_known(NEW.id) THEN
   NEW.shown_at := now();
   INSERT INTO kwaffels.answer SELECT (NEW).*;
  END IF;
  RETURN NULL;
 END IF;
 RETURN NEW;
END $$)sql"),

        // A school year's partition, made ahead; answers of that year that went to
        // answer_other meanwhile move in first.
        QStringLiteral(R"sql(
CREATE FUNCTION kwaffels.ensure_school_year(y integer) RETURNS boolean
 LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
 part text := format('answer_%s_%s', y, y + 1);
BEGIN
 IF to_regclass('kwaffels.' || part) IS NOT NULL THEN RETURN false; END IF;
 EXECUTE format('CREATE TABLE kwaffels.%I (LIKE kwaffels.answer INCLUDING DEFAULTS'
  ' INCLUDING CONSTRAINTS INCLUDING GENERATED)', part);
 EXECUTE format('WITH moved AS (DELETE FROM kwaffels.answer_other a'
  ' WHERE a.shown_at >= $1 AND a.shown_at < $2 RETURNING a.*)'
  ' INSERT INTO kwaffels.%I SELECT * FROM moved', part)
  USING kwaffels.school_year_start(y), kwaffels.school_year_start(y + 1);
 EXECUTE format('ALTER TABLE kwaffels.answer ATTACH PARTITION kwaffels.%I'
  ' FOR VALUES FROM (%L) TO (%L)', part, kwaffels.school_year_start(y),
  kwaffels.school_year_start(y + 1));
 RETURN true;
END $$)sql"),
        QStringLiteral("REVOKE ALL ON FUNCTION kwaffels.ensure_school_year(integer) FROM PUBLIC"),

        // How many school years the owner keeps, the running one counted; none set: all.
        QStringLiteral(R"sql(
CREATE TABLE kwaffels.retention (
 only_row boolean PRIMARY KEY DEFAULT true CHECK (only_row),
 keep_years integer NOT NULL CHECK (keep_years BETWEEN 1 AND 100),
 set_by text NOT NULL DEFAULT session_user,
 set_at timestamptz NOT NULL DEFAULT now()))sql"),
        QStringLiteral("REVOKE ALL ON kwaffels.retention FROM PUBLIC"),
        QStringLiteral("ALTER TABLE kwaffels.retention ENABLE ROW LEVEL SECURITY"),
        QStringLiteral("ALTER TABLE kwaffels.retention FORCE ROW LEVEL SECURITY"),
        QStringLiteral("CREATE POLICY owner_all ON kwaffels.retention"
                       " USING ((SELECT kwaffels.is_owner(current_user)))"
                       " WITH CHECK ((SELECT kwaffels.is_owner(current_user)))"),

        // By the server's clock: the partitions of this school year and the next are made, the
        // years before the kept ones dropped whole; what answer_other holds of them, series
        // without answers left and children without series or answers are deleted.
        QStringLiteral(R"sql(
CREATE FUNCTION kwaffels.apply_retention(OUT keep_years integer, OUT kept_from timestamptz,
  OUT years integer, OUT answers bigint, OUT series bigint, OUT children bigint)
 LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
 this_year integer := kwaffels.school_year(now());
 r record;
 n bigint;
BEGIN
 years := 0; answers := 0; series := 0; children := 0;
 PERFORM kwaffels.ensure_school_year(this_year);
 PERFORM kwaffels.ensure_school_year(this_year + 1);
 SELECT t.keep_years INTO keep_years FROM kwaffels.retention t;
 IF keep_years IS NULL THEN RETURN; END IF;
 kept_from := kwaffels.school_year_start(this_year - keep_years + 1);
 FOR r IN SELECT c.relname FROM pg_catalog.pg_inherits i
   JOIN pg_catalog.pg_class c ON c.oid = i.inhrelid
   WHERE i.inhparent = 'kwaffels.answer'::regclass
   AND c.relname ~ '^answer_[0-9]{4}_[0-9]{4}$'
   AND substr(c.relname, 13, 4)::integer <= this_year - keep_years + 1
   ORDER BY c.relname LOOP
  EXECUTE format('SELECT count(*) FROM kwaffels.%I', r.relname) INTO n;
  EXECUTE format('DROP TABLE kwaffels.%I', r.relname);
  answers := answers + n;
  years := years + 1;
 END LOOP;
 DELETE FROM kwaffels.answer_other a WHERE a.shown_at < kept_from;
 GET DIAGNOSTICS n = ROW_COUNT;
 answers := answers + n;
 DELETE FROM kwaffels.series s WHERE s.started_at < kept_from
  AND NOT EXISTS (SELECT 1 FROM kwaffels.answer a WHERE a.series_id = s.id);
 GET DIAGNOSTICS series = ROW_COUNT;
 DELETE FROM kwaffels.child c
  WHERE NOT EXISTS (SELECT 1 FROM kwaffels.series s WHERE s.child_id = c.id)
  AND NOT EXISTS (SELECT 1 FROM kwaffels.answer a WHERE a.child_id = c.id);
 GET DIAGNOSTICS children = ROW_COUNT;
END $$)sql"),
        QStringLiteral("REVOKE ALL ON FUNCTION kwaffels.apply_retention() FROM PUBLIC"),
    };
    return steps;
}
