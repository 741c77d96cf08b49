/*
 * Hands out the SQL that gives logins their rights on the school's server, and checks beforehand
 * whether the two group roles it depends on exist or can be made. migration() only returns text
 * for a caller to run in order; missingRoles() only reads the role catalog. In the database a
 * right takes two things: membership of a group role and a matching row in kwaffels.access. A
 * computer gets its ids from computer_id() and child_id(), then inserts series and answers, which
 * row policies check against its grants. A teacher's view of series and answers follows from the
 * child rows she may see.
 */
#include "core/school/server/serveraccess.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/school/server/servererror.h"

// Every function below runs with a search_path of the system catalog only and names the game's
// tables in full, so a login cannot slip an object of its own under a name the function uses.
// The functions that run as the owner (SECURITY DEFINER) take the caller from session_user.

const QStringList& ServerAccess::migration() {
    // The order matters. Roles exist before any GRANT or policy names them, and the access table
    // and is_owner() come before may_add(), because PostgreSQL normally checks the body of an
    // SQL-language function when it is created. The REVOKE steps follow the last CREATE FUNCTION,
    // since new functions are executable by PUBLIC; a function added below them needs its own
    // REVOKE. The access_grant index uses coalesce because a unique index treats NULLs as
    // different: without it ('pc1', 'De Linde', NULL) could be stored twice.
    // ServerBoard::migration() later drops teacher_reads on series and answer by name and calls
    // is_owner(), so keep those names.
    static const QStringList steps = {
        // Roles belong to the whole PostgreSQL server: made once, by an owner who may.
        QStringLiteral(
            "DO $$ BEGIN"
            " IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'kwaffels_computer')"
            "  OR NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'kwaffels_teacher')"
            " THEN"
            "  IF NOT (SELECT rolcreaterole OR rolsuper FROM pg_catalog.pg_roles"
            "          WHERE rolname = current_user) THEN"
            "   RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format("
            "    'de eigenaar %I mag geen rollen maken. Geef hem dat recht (ALTER ROLE %I "
            "CREATEROLE) of maak als superuser eenmaal de rollen: CREATE ROLE kwaffels_computer "
            "NOLOGIN; CREATE ROLE kwaffels_teacher NOLOGIN;', current_user, current_user);"
            "  END IF;"
            "  IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'kwaffels_computer')"
            "  THEN CREATE ROLE kwaffels_computer NOLOGIN; END IF;"
            "  IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'kwaffels_teacher')"
            "  THEN CREATE ROLE kwaffels_teacher NOLOGIN; END IF;"
            " END IF;"
            " END $$"),
        // A computer's grant names a school (class empty); a teacher's a school and a class.
        QStringLiteral("CREATE TABLE kwaffels.access ("
                       " login text NOT NULL,"
                       " school text NOT NULL,"
                       " class text,"
                       " granted_at timestamptz NOT NULL DEFAULT now())"),
        QStringLiteral("CREATE UNIQUE INDEX access_grant ON kwaffels.access"
                       " (login, school, coalesce(class, ''))"),
        QStringLiteral("CREATE FUNCTION kwaffels.is_owner(who name) RETURNS boolean"
                       " LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$"
                       " SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_namespace n"
                       "  JOIN pg_catalog.pg_roles r ON r.oid = n.nspowner"
                       "  WHERE n.nspname = 'kwaffels' AND r.rolname = who) $$"),
        // Whether the caller may add to a school: the owner, or a computer granted that school.
        QStringLiteral(
            "CREATE FUNCTION kwaffels.may_add(p_school text) RETURNS boolean"
            " LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$"
            " SELECT kwaffels.is_owner(session_user) OR ("
            "  pg_catalog.pg_has_role(session_user, 'kwaffels_computer', 'MEMBER') AND EXISTS ("
            "  SELECT 1 FROM kwaffels.access g"
            "  WHERE g.login = session_user AND g.school = p_school AND g.class IS NULL)) $$"),
        // The children a computer may add answers for, once per statement: a check per answer
        // would call a function of the owner for each row, four times the cost of sending.
        QStringLiteral(
            "CREATE FUNCTION kwaffels.addable_children() RETURNS bigint[]"
            " LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$"
            " SELECT coalesce(array_agg(c.id), '{}') FROM kwaffels.child c"
            "  WHERE pg_catalog.pg_has_role(session_user, 'kwaffels_computer', 'MEMBER')"
            "  AND c.school IN (SELECT g.school FROM kwaffels.access g"
            "  WHERE g.login = session_user AND g.class IS NULL) $$"),
        QStringLiteral("CREATE FUNCTION kwaffels.may_add_series(p_child bigint, p_computer bigint)"
                       " RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER"
                       " SET search_path = pg_catalog, pg_temp AS $$"
                       " SELECT coalesce((SELECT kwaffels.may_add(c.school) FROM kwaffels.child c"
                       "  JOIN kwaffels.computer m ON m.school = c.school"
                       "  WHERE c.id = p_child AND m.id = p_computer), false) $$"),
        QStringLiteral(
            "CREATE FUNCTION kwaffels.refuse_school(p_school text) RETURNS void"
            " LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$ BEGIN"
            " RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format("
            "  'login %s mag niets opslaan voor school \"%s\" (geen --grant voor die school)',"
            "  session_user, p_school);"
            " END $$"),
        // A computer's row and a child's id, made when new: the caller reads nothing else back.
        QStringLiteral(
            "CREATE FUNCTION kwaffels.computer_id(p_school text, p_machine text, p_name text)"
            " RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER"
            " SET search_path = pg_catalog, pg_temp AS $$"
            " DECLARE found bigint;"
            " BEGIN"
            "  IF NOT kwaffels.may_add(p_school) THEN PERFORM kwaffels.refuse_school(p_school);"
            "  END IF;"
            "  INSERT INTO kwaffels.computer (school, machine, name)"
            "   VALUES (p_school, p_machine, p_name)"
            "   ON CONFLICT (school, machine) DO UPDATE SET name = EXCLUDED.name,"
            "   last_seen = now() RETURNING id INTO found;"
            "  RETURN found;"
            " END $$"),
        QStringLiteral(
            "CREATE FUNCTION kwaffels.child_id(p_school text, p_class text, p_name text)"
            " RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER"
            " SET search_path = pg_catalog, pg_temp AS $$"
            " DECLARE found bigint;"
            " BEGIN"
            "  IF NOT kwaffels.may_add(p_school) THEN PERFORM kwaffels.refuse_school(p_school);"
            "  END IF;"
            "  INSERT INTO kwaffels.child (school, class, name) VALUES (p_school, p_class, p_name)"
            "   ON CONFLICT (school, class, name) DO NOTHING RETURNING id INTO found;"
            "  IF found IS NULL THEN"
            "   SELECT c.id INTO found FROM kwaffels.child c"
            "    WHERE c.school = p_school AND c.class = p_class AND c.name = p_name;"
            "  END IF;"
            "  RETURN found;"
            " END $$"),
        // The right to erasure: one child of a class the caller teaches (or any, for the
        // owner), with her series and answers. Returns the answers removed; NULL when no child
        // of that name is in the class.
        QStringLiteral(
            "CREATE FUNCTION kwaffels.forget_child(p_school text, p_class text, p_name text)"
            " RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER"
            " SET search_path = pg_catalog, pg_temp AS $$"
            " DECLARE kid bigint; gone bigint;"
            " BEGIN"
            "  IF NOT (kwaffels.is_owner(session_user) OR ("
            "   pg_catalog.pg_has_role(session_user, 'kwaffels_teacher', 'MEMBER') AND EXISTS ("
            "   SELECT 1 FROM kwaffels.access g WHERE g.login = session_user"
            "   AND g.school = p_school AND g.class = p_class))) THEN"
            "   RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format("
            "    'login %s mag geen kinderen van klas \"%s\" van school \"%s\" wissen',"
            "    session_user, p_class, p_school);"
            "  END IF;"
            "  SELECT c.id INTO kid FROM kwaffels.child c"
            "   WHERE c.school = p_school AND c.class = p_class AND c.name = p_name;"
            "  IF kid IS NULL THEN RETURN NULL; END IF;"
            "  SELECT count(*) INTO gone FROM kwaffels.answer a WHERE a.child_id = kid;"
            "  DELETE FROM kwaffels.child c WHERE c.id = kid;"
            "  RETURN gone;"
            " END $$"),

        // Privileges: nothing for anyone but what is granted here.
        QStringLiteral("REVOKE ALL ON SCHEMA kwaffels FROM PUBLIC"),
        QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA kwaffels FROM PUBLIC"),
        QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA kwaffels FROM PUBLIC"),
        QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA kwaffels FROM PUBLIC"),
        QStringLiteral("GRANT USAGE ON SCHEMA kwaffels TO kwaffels_computer, kwaffels_teacher"),
        QStringLiteral("GRANT SELECT ON kwaffels.schema_version, kwaffels.access"
                       " TO kwaffels_computer, kwaffels_teacher"),
        QStringLiteral("GRANT INSERT ON kwaffels.series, kwaffels.answer TO kwaffels_computer"),
        QStringLiteral("GRANT SELECT ON kwaffels.computer, kwaffels.child, kwaffels.series,"
                       " kwaffels.answer TO kwaffels_teacher"),
        QStringLiteral("GRANT EXECUTE ON FUNCTION kwaffels.is_owner(name)"
                       " TO kwaffels_computer, kwaffels_teacher"),
        QStringLiteral("GRANT EXECUTE ON FUNCTION kwaffels.addable_children(),"
                       " kwaffels.may_add_series(bigint, bigint),"
                       " kwaffels.computer_id(text, text, text),"
                       " kwaffels.child_id(text, text, text) TO kwaffels_computer"),
        QStringLiteral("GRANT EXECUTE ON FUNCTION kwaffels.forget_child(text, text, text)"
                       " TO kwaffels_teacher"),

        // Row-level security, forced on the owner too: the owner's policy lets it through.
        QStringLiteral(
            "DO $$ DECLARE t text; BEGIN"
            " FOREACH t IN ARRAY ARRAY['access', 'computer', 'child', 'series', 'answer'] LOOP"
            "  EXECUTE format('ALTER TABLE kwaffels.%I ENABLE ROW LEVEL SECURITY', t);"
            "  EXECUTE format('ALTER TABLE kwaffels.%I FORCE ROW LEVEL SECURITY', t);"
            "  EXECUTE format('CREATE POLICY owner_all ON kwaffels.%I"
            "   USING ((SELECT kwaffels.is_owner(current_user)))"
            "   WITH CHECK ((SELECT kwaffels.is_owner(current_user)))', t);"
            " END LOOP;"
            " END $$"),
        QStringLiteral("CREATE POLICY own_grants ON kwaffels.access FOR SELECT"
                       " TO kwaffels_computer, kwaffels_teacher USING (login = current_user)"),
        QStringLiteral("CREATE POLICY computer_adds ON kwaffels.series FOR INSERT"
                       " TO kwaffels_computer"
                       " WITH CHECK (kwaffels.may_add_series(child_id, computer_id))"),
        QStringLiteral(
            "CREATE POLICY computer_adds ON kwaffels.answer FOR INSERT"
            " TO kwaffels_computer"
            " WITH CHECK (child_id = ANY ((SELECT kwaffels.addable_children())::bigint[]))"),
        QStringLiteral("CREATE POLICY teacher_reads ON kwaffels.child FOR SELECT"
                       " TO kwaffels_teacher USING (EXISTS (SELECT 1 FROM kwaffels.access g"
                       " WHERE g.login = current_user AND g.school = child.school"
                       " AND g.class = child.class))"),
        QStringLiteral("CREATE POLICY teacher_reads ON kwaffels.series FOR SELECT"
                       " TO kwaffels_teacher"
                       " USING (child_id IN (SELECT c.id FROM kwaffels.child c))"),
        QStringLiteral("CREATE POLICY teacher_reads ON kwaffels.answer FOR SELECT"
                       " TO kwaffels_teacher"
                       " USING (child_id IN (SELECT c.id FROM kwaffels.child c))"),
        QStringLiteral("CREATE POLICY teacher_reads ON kwaffels.computer FOR SELECT"
                       " TO kwaffels_teacher USING (school IN (SELECT g.school"
                       " FROM kwaffels.access g WHERE g.login = current_user"
                       " AND g.class IS NOT NULL))"),
    };
    // The list is built on the first call and lives until the program ends, so the reference stays
    // valid. Its last steps rest on two identities: inside a SECURITY DEFINER function
    // current_user is the function's owner, while session_user is still the login that connected.
    // FORCE puts the owner under the policies too, so owner_all, which tests current_user, is what
    // lets such functions read and write the tables once the schema's owner has created them.
    // Their own checks must therefore use session_user; with current_user each caller would pass
    // as the owner. The SELECT around is_owner() lets PostgreSQL evaluate it once per statement
    // instead of per row.
    return steps;
}

// Meant to be asked before migration() runs, over an open connection with the same login, because
// the answer depends on current_user. An empty result means the first migration step will find the
// roles or has the right to make them. Text means stop, and it is ready to show to the
// administrator: either the query failed or the roles must be made by hand. A caller can't tell
// those two apart except by reading the text. The db argument is a handle that shares its
// connection with other copies, so passing it by value opens nothing new.
QString ServerAccess::missingRoles(QSqlDatabase db) {
    QSqlQuery query(db);
    // Both values come from scalar subqueries in a SELECT without a FROM, so a successful query
    // gives exactly one row, even when neither role exists: the count is then 0. Role names are
    // unique on a server, so the count lies between 0 and 2. The order of the two calls matters: a
    // query starts before its first row, so next() must succeed before value() can be read, and it
    // is skipped when exec() has already failed. A failure returns text rather than an empty
    // string, otherwise a lost connection would look like permission to go on.
    if (!query.exec(
            QStringLiteral("SELECT (SELECT count(*) FROM pg_catalog.pg_roles"
                           "         WHERE rolname IN ('kwaffels_computer', 'kwaffels_teacher')),"
                           " (SELECT rolcreaterole OR rolsuper FROM pg_catalog.pg_roles"
                           "   WHERE rolname = current_user)")) ||
        !query.next())
        return QStringLiteral("Inrichten van de schoolserver mislukt: %1.")
            .arg(ServerError::dutch(query.lastError()));
    // This mirrors the test in the first migration step, which raises error 42501 only when a role
    // is missing and the login has neither CREATEROLE nor superuser. Count 2 without the right
    // gives an empty result, as nothing needs making. Count 0 or 1 with the right is empty too, as
    // that step makes whichever role is missing. Count 1 without the right falls through to the
    // message, because one role is not enough for the grants. A third group role would have to be
    // added to the query, to this number and to that step together.
    if (query.value(0).toInt() == 2 || query.value(1).toBool()) return {};
    // The closing sentence, that nothing has changed yet, holds because this function only reads;
    // it stays true as long as the caller asks before running its first statement. The commands
    // make the roles NOLOGIN, just as the migration does: they carry rights for the logins that
    // are made members and can't connect themselves. They run as the postgres superuser, so the
    // database owner never needs CREATEROLE.
    return QStringLiteral(
        "De groepsrollen kwaffels_computer en kwaffels_teacher bestaan nog niet op de "
        "schoolserver, en de eigenaar van de database mag ze niet maken (zo hoort het). Maak ze "
        "eenmaal op de server, als beheerder van PostgreSQL:\n"
        "  sudo -u postgres psql -c \"CREATE ROLE kwaffels_computer NOLOGIN\"\n"
        "  sudo -u postgres psql -c \"CREATE ROLE kwaffels_teacher NOLOGIN\"\n"
        "en draai daarna opnieuw kwaffels --init-server. Er is nog niets veranderd.");
}
