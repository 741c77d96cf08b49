#include "core/school/server/serversafeguards.h"

// Every function runs with the system catalog as its search_path and names the game's tables
// in full; those running as the owner take the caller from session_user.
const QStringList& ServerSafeguards::migration() {
    static const QStringList steps = {
        // The answer's commit no longer notifies: a notice fails the whole transaction when
        // PostgreSQL's queue is full, and any login can fill it.
        QStringLiteral("DROP TRIGGER IF EXISTS answers_announced ON kwaffels.answer"),
        QStringLiteral("DROP FUNCTION IF EXISTS kwaffels.announce_answers()"),
        QStringLiteral("DROP FUNCTION IF EXISTS kwaffels.class_channel(text, text)"),
        // The teacher's table asks each child's newest number once a second: one step down an
        // index per child (and per school year). The number and the sender are the server's:
        // set by the arrival trigger, whatever the insert names.
        QStringLiteral("CREATE SEQUENCE kwaffels.answer_seq"),
        QStringLiteral("GRANT USAGE ON SEQUENCE kwaffels.answer_seq TO kwaffels_computer"),
        QStringLiteral("ALTER TABLE kwaffels.answer ADD COLUMN seq bigint,"
                       " ADD COLUMN sent_by text"),
        // Rows from before get numbers in their order of arrival; who sent them is not known.
        QStringLiteral("UPDATE kwaffels.answer a SET seq = n.seq FROM (SELECT id, shown_at,"
                       " nextval('kwaffels.answer_seq') AS seq FROM (SELECT id, shown_at"
                       " FROM kwaffels.answer ORDER BY received_at, id) o) n"
                       " WHERE a.id = n.id AND a.shown_at = n.shown_at"),
        QStringLiteral("ALTER TABLE kwaffels.answer ALTER COLUMN seq SET NOT NULL"),
        QStringLiteral("CREATE INDEX answer_child_seq ON kwaffels.answer (child_id, seq)"),
        // Lengths and ranges of an answer, checked as it arrives (a check constraint on the
        // table would have to hold for the rows already there, too).
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION kwaffels.answer_arrival() RETURNS trigger"
            " LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$"
            " BEGIN"
            "  IF greatest(length(NEW.first_number), length(NEW.result),"
            "   length(NEW.drawn_operation), length(NEW.drawn_number),"
            "   length(NEW.chosen_operation), length(NEW.chosen_number), length(NEW.reading),"
            "   length(NEW.skill), length(NEW.mistake)) > %1"
            "   OR NEW.taken_ms < 0 OR NEW.points NOT BETWEEN -1000 AND 1000 THEN"
            "   RAISE EXCEPTION USING ERRCODE = '23514',"
            "    MESSAGE = 'een antwoord met een te lange tekst of een getal buiten bereik';"
            "  END IF;"
            "  NEW.seq := nextval('kwaffels.answer_seq');"
            "  NEW.sent_by := session_user;"
            // A wrong clock far ahead: dated at its arrival. On a partitioned table a row may
            // not change partition in its trigger, so it goes in again, once.
            "  IF NEW.shown_at > now() + interval '1 day' THEN"
            "   IF NOT kwaffels.answer_known(NEW.id) THEN"
            "    NEW.shown_at := now();"
            "    INSERT INTO kwaffels.answer SELECT (NEW).*;"
            "   END IF;"
            "   RETURN NULL;"
            "  END IF;"
            "  RETURN NEW;"
            " END $$")
            .arg(MaxAnswerText),

        // The game's rule for a child's key (ChildName::key: the cleaned name in NFC, case
        // folded), as the server can check it: two texts are one child when they fold alike.
        // ICU's case mapping where the server has it, so letters of every script fold.
        QStringLiteral(
            "DO $$ DECLARE how text := CASE WHEN EXISTS (SELECT FROM pg_catalog.pg_collation"
            "  WHERE collname = 'und-x-icu') THEN 'COLLATE \"und-x-icu\"' ELSE '' END;"
            " BEGIN EXECUTE format("
            "  'CREATE FUNCTION kwaffels.name_fold(p text) RETURNS text LANGUAGE sql IMMUTABLE"
            " PARALLEL SAFE SET search_path = pg_catalog, pg_temp AS $f$"
            " SELECT lower(upper(lower(normalize(p, NFC) %1$s) %1$s) %1$s) $f$', how);"
            " END $$"),
        QStringLiteral("GRANT EXECUTE ON FUNCTION kwaffels.name_fold(text)"
                       " TO kwaffels_computer, kwaffels_teacher"),
        // A new child's name must be a clean name that folds to the key it is filed under; a
        // name of another key would file every answer of that child under the sender's words.
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION kwaffels.child_id(p_school text, p_class text,"
            " p_name text, p_key text) RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER"
            " SET search_path = pg_catalog, pg_temp AS $$"
            " DECLARE found bigint;"
            " BEGIN"
            "  IF NOT kwaffels.may_add(p_school) THEN PERFORM kwaffels.refuse_school(p_school);"
            "  END IF;"
            "  IF p_name IS NULL OR p_key IS NULL OR p_name = '' OR p_name ~ '[[:cntrl:]]'"
            "   OR p_name <> btrim(p_name) OR kwaffels.name_fold(p_name) IS DISTINCT FROM"
            "   kwaffels.name_fold(p_key) THEN"
            "   RAISE EXCEPTION USING ERRCODE = '23514', MESSAGE = format("
            "    'de naam %s hoort niet bij zijn sleutel', quote_literal(left(p_name, 40)));"
            "  END IF;"
            "  INSERT INTO kwaffels.child (school, class, name, name_key)"
            "   VALUES (p_school, p_class, p_name, p_key)"
            "   ON CONFLICT (school, class, md5(name_key)) DO NOTHING RETURNING id INTO found;"
            "  IF found IS NULL THEN"
            "   SELECT c.id INTO found FROM kwaffels.child c WHERE c.school = p_school"
            "    AND c.class = p_class AND md5(c.name_key) = md5(p_key);"
            "  END IF;"
            "  RETURN found;"
            " END $$"),
        // A computer's row: made when new; its name and last visit brought up to date only
        // when no other session holds the row (another computer of the login could hold it for
        // as long as it likes).
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION kwaffels.computer_id(p_school text, p_machine text,"
            " p_name text) RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER"
            " SET search_path = pg_catalog, pg_temp AS $$"
            " DECLARE found bigint;"
            " BEGIN"
            "  IF NOT kwaffels.may_add(p_school) THEN PERFORM kwaffels.refuse_school(p_school);"
            "  END IF;"
            "  SELECT m.id INTO found FROM kwaffels.computer m"
            "   WHERE m.school = p_school AND m.machine = p_machine;"
            "  IF found IS NULL THEN"
            "   INSERT INTO kwaffels.computer (school, machine, name)"
            "    VALUES (p_school, p_machine, p_name)"
            "    ON CONFLICT (school, machine) DO NOTHING RETURNING id INTO found;"
            "   IF found IS NULL THEN"
            "    SELECT m.id INTO found FROM kwaffels.computer m"
            "     WHERE m.school = p_school AND m.machine = p_machine;"
            "   END IF;"
            "  ELSE"
            "   UPDATE kwaffels.computer m SET name = p_name, last_seen = now()"
            "    WHERE m.id = (SELECT l.id FROM kwaffels.computer l WHERE l.id = found"
            "    FOR NO KEY UPDATE SKIP LOCKED);"
            "  END IF;"
            "  RETURN found;"
            " END $$"),

        // Upper lengths, checked by the server for new rows (rows already there stay).
        QStringLiteral("ALTER TABLE kwaffels.child ADD CONSTRAINT child_lengths CHECK ("
                       " length(name) <= %1 AND length(name_key) <= %1 * 3"
                       " AND length(school) <= %2 AND length(class) <= %2) NOT VALID")
            .arg(MaxChildName)
            .arg(MaxPlaceName),
        QStringLiteral("ALTER TABLE kwaffels.computer ADD CONSTRAINT computer_lengths CHECK ("
                       " length(school) <= %1 AND length(machine) <= %1"
                       " AND length(name) <= %1) NOT VALID")
            .arg(MaxPlaceName),
        QStringLiteral("ALTER TABLE kwaffels.series ADD CONSTRAINT series_ranges CHECK ("
                       " mode BETWEEN 0 AND 100 AND length BETWEEN 0 AND 100000) NOT VALID"),
    };
    return steps;
}
