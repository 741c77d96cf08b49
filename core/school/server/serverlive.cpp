/*
 * Sets up and uses two things on the server: a notice per class when answers are added, and the
 * practice groups a teacher chose for a class. The SQL steps are kept as lists, to be run in order
 * by a login that may create objects in the schema. The trigger and channel() compute the same
 * channel name separately, so a listener and the server meet without exchanging it. Reading goes
 * through focus_of, writing straight to the table under its row policies.
 */
#include "core/school/server/serverlive.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/school/server/servererror.h"

// Every function runs with the system catalog as its search_path and names the game's tables
// in full; those running as the owner take the caller from session_user.
const QStringList& ServerLive::announcing() {
    // The order matters: REVOKE and CREATE TRIGGER need the function to exist, and the trigger
    // needs kwaffels.answer. The inserted rows are seen as the table "added"; joining them to
    // child and taking DISTINCT leaves one row per class. SECURITY DEFINER lets that join read
    // child with the owner's rights, whatever the inserting login may see. The payload is empty,
    // so a listener learns only that something came in and has to query for it. An AFTER statement
    // trigger's result is ignored, hence RETURN NULL.
    static const QStringList steps = {
        QStringLiteral(
            "CREATE FUNCTION kwaffels.class_channel(p_school text, p_class text) RETURNS text"
            " LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$"
            " SELECT 'kwaffels_' || md5(p_school || chr(31) || p_class) $$"),
        // Once per statement: a batch of 200 answers is one notice per class. PostgreSQL
        // sends a notice at commit, and only once per channel and payload in a transaction.
        QStringLiteral(
            "CREATE FUNCTION kwaffels.announce_answers() RETURNS trigger"
            " LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$"
            " BEGIN"
            "  PERFORM pg_notify(kwaffels.class_channel(c.school, c.class), '')"
            "   FROM (SELECT DISTINCT ch.school, ch.class FROM added a"
            "    JOIN kwaffels.child ch ON ch.id = a.child_id) c;"
            "  RETURN NULL;"
            " END $$"),
        QStringLiteral("REVOKE ALL ON FUNCTION kwaffels.announce_answers() FROM PUBLIC"),
        QStringLiteral("CREATE TRIGGER answers_announced AFTER INSERT ON kwaffels.answer"
                       " REFERENCING NEW TABLE AS added"
                       " FOR EACH STATEMENT EXECUTE FUNCTION kwaffels.announce_answers()"),
    };
    return steps;
}

const QStringList& ServerLive::focusTable() {
    // The primary key allows one focus per class, which the upsert in write() relies on. FORCE
    // puts the table's owner under the policies as well, so owner_all is needed to let the owner
    // in. In teacher_sets, USING decides which existing rows a teacher reaches and WITH CHECK what
    // may be written: only for a granted class and only under the teacher's own name. A computer
    // gets no right on the table and reads through focus_of, which gives no row to a login without
    // a matching grant.
    static const QStringList steps = {

        QStringLiteral("CREATE TABLE kwaffels.class_focus ("
                       " school text NOT NULL,"
                       " class text NOT NULL,"
                       " groups text NOT NULL,"
                       " until date NOT NULL,"
                       " set_by text NOT NULL DEFAULT session_user,"
                       " set_at timestamptz NOT NULL DEFAULT now(),"
                       " PRIMARY KEY (school, class))"),
        QStringLiteral("REVOKE ALL ON kwaffels.class_focus FROM PUBLIC"),
        QStringLiteral("ALTER TABLE kwaffels.class_focus ENABLE ROW LEVEL SECURITY"),
        QStringLiteral("ALTER TABLE kwaffels.class_focus FORCE ROW LEVEL SECURITY"),
        QStringLiteral("CREATE POLICY owner_all ON kwaffels.class_focus"
                       " USING ((SELECT kwaffels.is_owner(current_user)))"
                       " WITH CHECK ((SELECT kwaffels.is_owner(current_user)))"),
        QStringLiteral("CREATE POLICY teacher_sets ON kwaffels.class_focus TO kwaffels_teacher"
                       " USING (EXISTS (SELECT 1 FROM kwaffels.access g"
                       "  WHERE g.login = current_user AND g.school = class_focus.school"
                       "  AND g.class = class_focus.class))"
                       " WITH CHECK (set_by = current_user AND EXISTS ("
                       "  SELECT 1 FROM kwaffels.access g"
                       "  WHERE g.login = current_user AND g.school = class_focus.school"
                       "  AND g.class = class_focus.class))"),
        QStringLiteral(
            "GRANT SELECT, INSERT, UPDATE, DELETE ON kwaffels.class_focus TO kwaffels_teacher"),
        // A computer's grant names its school only: it may read the focus of a class of it.
        QStringLiteral(
            "CREATE FUNCTION kwaffels.focus_of(p_school text, p_class text)"
            " RETURNS TABLE (groups text, until date) LANGUAGE sql STABLE SECURITY DEFINER"
            " SET search_path = pg_catalog, pg_temp AS $$"
            " SELECT f.groups, f.until FROM kwaffels.class_focus f"
            " WHERE f.school = p_school AND f.class = p_class"
            " AND (kwaffels.is_owner(session_user) OR ("
            "  pg_catalog.pg_has_role(session_user, 'kwaffels_computer', 'MEMBER')"
            "  AND EXISTS (SELECT 1 FROM kwaffels.access g WHERE g.login = session_user"
            "  AND g.school = p_school AND g.class IS NULL)) OR ("
            "  pg_catalog.pg_has_role(session_user, 'kwaffels_teacher', 'MEMBER')"
            "  AND EXISTS (SELECT 1 FROM kwaffels.access g WHERE g.login = session_user"
            "  AND g.school = p_school AND g.class = p_class))) $$"),
        QStringLiteral("REVOKE ALL ON FUNCTION kwaffels.focus_of(text, text) FROM PUBLIC"),
        QStringLiteral("GRANT EXECUTE ON FUNCTION kwaffels.focus_of(text, text)"
                       " TO kwaffels_computer, kwaffels_teacher"),
    };
    return steps;
}

const QStringList& ServerLive::migration() {
    // The two lists don't depend on each other, but both expect the schema, its older tables and
    // the group roles. The CREATE steps have no IF NOT EXISTS, so a second run fails on the first
    // one.
    static const QStringList steps = announcing() + focusTable();
    return steps;
}

// Must stay equal to kwaffels.class_channel, or a listener waits on a channel that is never
// notified. Both write the hash as lower-case hex; PostgreSQL hashes the text in the database's
// encoding, so the names agree for UTF-8. The result is 9 + 32 = 41 characters, within
// PostgreSQL's limit of 63 bytes for a name.
QString ServerLive::channel(const QString& school, const QString& className) {
    // The separator keeps pairs apart: without it, school "A1" with class "2" and school "A" with
    // class "12" would share a channel.
    const QByteArray text = (school + QChar(31) + className).toUtf8();
    return QStringLiteral("kwaffels_") +
           QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

ServerLive::Focus ServerLive::read(QSqlDatabase db, const QString& school,
                                   const QString& className) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT groups, until FROM kwaffels.focus_of(?, ?)"));
    query.addBindValue(school);
    query.addBindValue(className);
    if (!query.exec())
        return {std::nullopt, QStringLiteral("De keuze van de juf of meester is niet te lezen: %1.")
                                  .arg(ServerError::dutch(query.lastError()))};
    // No row means that nothing was chosen or that this login may not see it; focus_of does not
    // tell which. Both count as no focus, without an error.
    if (!query.next()) return {PracticeFocus{}, {}};
    const std::optional<QList<SkillGroup>> groups =
        PracticeFocus::groupsFromKeys(query.value(0).toString());
    // Keys that cannot be turned into groups count as no focus as well, so practice goes on
    // without one.
    if (!groups) return {PracticeFocus{}, {}};
    // The end date is passed on as stored; whether it has passed is not checked here.
    return {PracticeFocus{*groups, query.value(1).toDate()}, {}};
}

ServerLive::Focus ServerLive::write(QSqlDatabase db, const QString& school,
                                    const QString& className, const PracticeFocus& focus) {
    QSqlQuery query(db);
    // The server's rules decide; asking first tells a login without the class so, where a
    // refused clearing would change nothing and look the same as a done one.
    query.prepare(QStringLiteral(
        "SELECT kwaffels.is_owner(current_user) OR EXISTS (SELECT 1 FROM kwaffels.access g"
        " WHERE g.login = current_user AND g.school = ? AND g.class = ?)"));
    query.addBindValue(school);
    query.addBindValue(className);
    if (!query.exec() || !query.next() || !query.value(0).toBool())
        return {std::nullopt,
                QStringLiteral("De schoolserver bewaart de keuze niet: deze login mag de keuze "
                               "voor klas \"%1\" van school \"%2\" niet veranderen (alleen een "
                               "juf of meester met --grant voor die klas).")
                    .arg(className, school)};
    query.finish();
    // No groups means clearing the choice: the row is deleted, never stored with an empty list.
    if (focus.groups.isEmpty()) {
        query.prepare(
            QStringLiteral("DELETE FROM kwaffels.class_focus WHERE school = ? AND class = ?"));
        query.addBindValue(school);
        query.addBindValue(className);
    } else {
        // An update does not apply column defaults by itself. Without set_by = DEFAULT the row
        // would keep the name of the teacher who set it first, and the policy's set_by =
        // current_user would refuse a second teacher of the same class.
        query.prepare(QStringLiteral(
            "INSERT INTO kwaffels.class_focus (school, class, groups, until) VALUES (?, ?, ?, ?)"
            " ON CONFLICT (school, class) DO UPDATE SET groups = EXCLUDED.groups,"
            " until = EXCLUDED.until, set_by = DEFAULT, set_at = DEFAULT"));
        query.addBindValue(school);
        query.addBindValue(className);
        query.addBindValue(focus.keys());
        query.addBindValue(focus.until);
    }
    if (!query.exec())
        return {std::nullopt, QStringLiteral("De schoolserver bewaart de keuze niet: %1.")
                                  .arg(ServerError::dutch(query.lastError()))};
    // An upsert that was carried out touches one row, so zero is told as a refusal. For a clearing
    // zero is fine: there was nothing to remove.
    if (query.numRowsAffected() == 0 && !focus.groups.isEmpty())
        return {std::nullopt,
                QStringLiteral("De schoolserver bewaart de keuze niet: deze login mag de "
                               "keuze voor klas \"%1\" niet veranderen.")
                    .arg(className)};
    return {focus, {}};
}
