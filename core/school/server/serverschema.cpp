#include "core/school/server/serverschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "core/school/server/serveraccess.h"
#include "core/school/server/serverboard.h"
#include "core/school/server/serverchildkeys.h"
#include "core/school/server/servererror.h"
#include "core/school/server/serverlive.h"

namespace {
// The version whose children are matched by the local history's key.
constexpr int ChildKeysVersion = 3;
// Two administrators running --init-server at once take turns.
constexpr qint64 InstallLock = 0x4b77616666656c73;  // "Kwaffels"

// Each step brings the schema from its index to the next version.
const QStringList& migrationTo1() {
    static const QStringList steps = {
        QStringLiteral("CREATE TABLE kwaffels.computer ("
                       " id bigserial PRIMARY KEY,"
                       " school text NOT NULL,"
                       " machine text NOT NULL,"
                       " name text NOT NULL,"
                       " first_seen timestamptz NOT NULL DEFAULT now(),"
                       " last_seen timestamptz NOT NULL DEFAULT now(),"
                       " UNIQUE (school, machine))"),
        // A child is a name in a class of a school: the same name on two computers of the
        // class is one child.
        QStringLiteral("CREATE TABLE kwaffels.child ("
                       " id bigserial PRIMARY KEY,"
                       " school text NOT NULL,"
                       " class text NOT NULL,"
                       " name text NOT NULL,"
                       " UNIQUE (school, class, name))"),
        QStringLiteral("CREATE TABLE kwaffels.series ("
                       " id uuid PRIMARY KEY,"
                       " child_id bigint NOT NULL REFERENCES kwaffels.child ON DELETE CASCADE,"
                       " computer_id bigint NOT NULL REFERENCES kwaffels.computer,"
                       " started_at timestamptz NOT NULL,"
                       " mode integer NOT NULL,"
                       " length integer NOT NULL)"),
        QStringLiteral("CREATE TABLE kwaffels.answer ("
                       " id uuid PRIMARY KEY,"
                       " series_id uuid NOT NULL REFERENCES kwaffels.series ON DELETE CASCADE,"
                       " child_id bigint NOT NULL REFERENCES kwaffels.child ON DELETE CASCADE,"
                       " shown_at timestamptz NOT NULL,"
                       " taken_ms bigint NOT NULL,"
                       " first_number text NOT NULL,"
                       " result text NOT NULL,"
                       " drawn_operation text NOT NULL,"
                       " drawn_number text NOT NULL,"
                       " chosen_operation text NOT NULL,"
                       " chosen_number text NOT NULL,"
                       " correct boolean NOT NULL,"
                       " reading text NOT NULL,"
                       " points integer NOT NULL,"
                       " skill text NOT NULL,"
                       " mistake text NOT NULL,"
                       " received_at timestamptz NOT NULL DEFAULT now())"),
        // The teacher's table: a class's children by (school, class), then each child's
        // answers by child and time, with what the table counts in the index itself. Skills
        // are grouped by the game that reads them, so the groups may change without the rows.
        QStringLiteral("CREATE INDEX answer_child_time ON kwaffels.answer"
                       " (child_id, shown_at) INCLUDE (skill, correct)"),
        QStringLiteral("CREATE INDEX series_child ON kwaffels.series (child_id)"),
    };
    return steps;
}

// Version 3: any name the game takes reaches the server, and each child is one child on both
// sides. Children are matched by the local history's key, kept beside the name and indexed by
// its hash (an index row holds at most about 2.7 kB; a name may be longer). The key is worked
// out by the game itself (ServerChildKeys) between the steps before and after it.
const QStringList& migrationTo3BeforeKeys() {
    static const QStringList steps = {
        QStringLiteral("ALTER TABLE kwaffels.child ADD COLUMN name_key text"),
    };
    return steps;
}
const QStringList& migrationTo3() {
    static const QStringList steps = {
        QStringLiteral("ALTER TABLE kwaffels.child ALTER COLUMN name_key SET NOT NULL"),
        QStringLiteral(
            "ALTER TABLE kwaffels.child DROP CONSTRAINT IF EXISTS child_school_class_name_key"),
        QStringLiteral("CREATE UNIQUE INDEX child_school_class_key ON kwaffels.child"
                       " (school, class, md5(name_key))"),
        // A computer names the child by both: the name as shown, the key as matched.
        QStringLiteral("DROP FUNCTION kwaffels.child_id(text, text, text)"),
        QStringLiteral(
            "CREATE FUNCTION kwaffels.child_id(p_school text, p_class text, p_name text,"
            " p_key text) RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER"
            " SET search_path = pg_catalog, pg_temp AS $$"
            " DECLARE found bigint;"
            " BEGIN"
            "  IF NOT kwaffels.may_add(p_school) THEN PERFORM kwaffels.refuse_school(p_school);"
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
        QStringLiteral("REVOKE ALL ON FUNCTION kwaffels.child_id(text, text, text, text)"
                       " FROM PUBLIC"),
        QStringLiteral("GRANT EXECUTE ON FUNCTION kwaffels.child_id(text, text, text, text)"
                       " TO kwaffels_computer"),
        // A computer whose clock runs far ahead would make its answers "recent" for ever in
        // the teacher's table: such an answer is dated at its arrival, the server's own time.
        QStringLiteral("UPDATE kwaffels.answer SET shown_at = received_at"
                       " WHERE shown_at > received_at + interval '1 day'"),
        QStringLiteral("CREATE FUNCTION kwaffels.answer_arrival() RETURNS trigger"
                       " LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$ BEGIN"
                       " IF NEW.shown_at > now() + interval '1 day' THEN"
                       " NEW.shown_at := now(); END IF; RETURN NEW; END $$"),
        QStringLiteral("CREATE TRIGGER answer_arrival BEFORE INSERT ON kwaffels.answer"
                       " FOR EACH ROW EXECUTE FUNCTION kwaffels.answer_arrival()"),
    };
    return steps;
}

QString sqlError(const QSqlQuery& query) { return ServerError::dutch(query.lastError()); }

int versionOn(QSqlDatabase db, QString& error) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT to_regclass('kwaffels.schema_version') IS NOT NULL"))) {
        error = sqlError(query);
        return -1;
    }
    if (!query.next() || !query.value(0).toBool()) return 0;
    if (!query.exec(QStringLiteral("SELECT max(version) FROM kwaffels.schema_version")) ||
        !query.next()) {
        error = sqlError(query);
        return -1;
    }
    return query.value(0).toInt();
}
}  // namespace

ServerSchema::State ServerSchema::check(QSqlDatabase db) {
    State state;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SHOW server_encoding")) || !query.next()) {
        state.error = QStringLiteral("De schoolserver geeft geen antwoord op een vraag: %1")
                          .arg(sqlError(query));
        return state;
    }
    const QString encoding = query.value(0).toString();
    if (encoding.compare(QStringLiteral("UTF8"), Qt::CaseInsensitive) != 0) {
        state.error = QStringLiteral(
                          "De database op de schoolserver bewaart tekst als %1; "
                          "Kwaffels heeft UTF8 nodig (voor elke naam zoals getypt). "
                          "Maak de database aan met ENCODING 'UTF8'.")
                          .arg(encoding);
        return state;
    }
    QString error;
    state.version = versionOn(db, error);
    if (state.version < 0) {
        state.version = 0;
        state.error =
            QStringLiteral("De schoolserver geeft geen antwoord op een vraag: %1").arg(error);
    } else if (state.version == 0) {
        state.error = QStringLiteral(
            "De schoolserver is nog niet ingericht voor Kwaffels: "
            "draai eenmaal kwaffels --init-server.");
    } else if (state.version < Version) {
        state.error = QStringLiteral(
                          "De schoolserver heeft schemaversie %1, deze Kwaffels werkt "
                          "met versie %2: draai kwaffels --init-server om de server "
                          "bij te werken.")
                          .arg(state.version)
                          .arg(Version);
    } else if (state.version > Version) {
        state.error = QStringLiteral(
                          "De schoolserver heeft schemaversie %1, nieuwer dan deze "
                          "Kwaffels kent (versie %2): werk Kwaffels op deze computer "
                          "bij.")
                          .arg(state.version)
                          .arg(Version);
    }
    return state;
}

ServerSchema::State ServerSchema::install(QSqlDatabase db, int target) {
    State state;
    if (!db.transaction()) {
        state.error = QStringLiteral("Inrichten van de schoolserver mislukt: %1")
                          .arg(ServerError::dutch(db.lastError()));
        return state;
    }
    QSqlQuery query(db);
    const auto run = [&](const QString& sql) {
        if (query.exec(sql)) return true;
        state.error =
            QStringLiteral("Inrichten van de schoolserver mislukt: %1").arg(sqlError(query));
        return false;
    };
    const auto rollBack = [&] {
        query.finish();
        db.rollback();
        return state;
    };
    if (!run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(InstallLock)) ||
        !run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS kwaffels")) ||
        !run(QStringLiteral("CREATE TABLE IF NOT EXISTS kwaffels.schema_version ("
                            " version integer NOT NULL,"
                            " installed_at timestamptz NOT NULL DEFAULT now())")))
        return rollBack();
    QString error;
    const int found = versionOn(db, error);
    if (found < 0) {
        state.error = error;
        return rollBack();
    }
    state.version = found;
    if (found > Version) {
        state.error = QStringLiteral(
                          "De schoolserver heeft schemaversie %1, nieuwer dan deze "
                          "Kwaffels kent (versie %2): hij blijft zoals hij is. Werk "
                          "Kwaffels bij.")
                          .arg(found)
                          .arg(Version);
        return rollBack();
    }
    // The group roles belong to the whole PostgreSQL server: an owner who may not make them
    // (as the README advises) is told how, before anything changes.
    if (found < 2 && target >= 2)
        if (const QString roles = ServerAccess::missingRoles(db); !roles.isEmpty()) {
            state.error = roles;
            return rollBack();
        }
    const QList<const QStringList*> migrations = {&migrationTo1(), &ServerAccess::migration(),
                                                  &migrationTo3(), &ServerLive::migration(),
                                                  &ServerBoard::migration()};
    for (int version = found; version < target; ++version) {
        if (version + 1 == ChildKeysVersion) {
            for (const QString& step : migrationTo3BeforeKeys())
                if (!run(step)) return rollBack();
            QString keyError;
            if (!ServerChildKeys::fill(db, &keyError)) {
                state.error =
                    QStringLiteral("Inrichten van de schoolserver mislukt: %1").arg(keyError);
                return rollBack();
            }
        }
        for (const QString& step : *migrations[version])
            if (!run(step)) return rollBack();
        QSqlQuery mark(db);
        mark.prepare(QStringLiteral("INSERT INTO kwaffels.schema_version (version) VALUES (?)"));
        mark.addBindValue(version + 1);
        if (!mark.exec()) {
            state.error = sqlError(mark);
            return rollBack();
        }
    }
    query.finish();
    if (!db.commit()) {
        state.error = QStringLiteral("Inrichten van de schoolserver mislukt: %1")
                          .arg(ServerError::dutch(db.lastError()));
        return state;
    }
    state.version = qMax(found, target);
    return state;
}
