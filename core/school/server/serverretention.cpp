/*
 * Keeps the retention period as a number on the server and has the server's own function delete
 * what falls outside it. The three database calls share no state here: apply gets the number back
 * from the server, not from an earlier setKeepYears. Failures come back as Dutch text in the
 * returned struct, mostly worded by refused.
 */
#include "core/school/server/serverretention.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/base/counted.h"

namespace {
QString refused(const QSqlQuery& query) {
    const QSqlError error = query.lastError();
    if (error.nativeErrorCode() == QLatin1String("42501"))
        return QStringLiteral(
            "Alleen de eigenaar van de database (de login van --init-server) mag de "
            "bewaartermijn instellen of toepassen.");
    // PostgreSQL's lock_not_available, raised when the lock_timeout set in apply runs out. Nothing
    // is deleted then, because apply rolls back.
    if (error.nativeErrorCode() == QLatin1String("55P03"))
        return QStringLiteral(
            "De schoolserver is bezet: een leerkracht leest al een minuut de antwoorden. "
            "Probeer het later opnieuw; er is niets gewist.");
    return QStringLiteral("De schoolserver weigert: %1").arg(error.text().simplified());
}
}  // namespace

// A failed Applied also has keepYears 0 and would read as "no period set", so check ok() first.
QString ServerRetention::Applied::summary() const {
    if (keepYears == 0)
        return QStringLiteral(
            "Er is geen bewaartermijn ingesteld: de schoolserver bewaart alle antwoorden. "
            "Stel er een in met kwaffels --keep-years N.");
    return QStringLiteral(
               "Bewaartermijn %1 (dit schooljaar meegeteld): alles van voor %2 is gewist, "
               "%3, %4 en %5.")
        .arg(Counted::of(keepYears, QStringLiteral("schooljaar"), QStringLiteral("schooljaren")),
             keptFrom.toUTC().date().toString(QStringLiteral("d-M-yyyy")),
             Counted::of(answers, QStringLiteral("antwoord"), QStringLiteral("antwoorden")),
             Counted::of(series, QStringLiteral("reeks"), QStringLiteral("reeksen")),
             Counted::of(children, QStringLiteral("kind"), QStringLiteral("kinderen")));
}

ServerRetention::Setting ServerRetention::setKeepYears(QSqlDatabase db, int years) {
    Setting setting;
    // 1 and 100 pass; 0 and 101 are refused before any query, so 0 can go on meaning "none set".
    if (years < 1 || years > MaxYears) {
        setting.error =
            QStringLiteral("De bewaartermijn is een aantal schooljaren van 1 tot en met %1.")
                .arg(MaxYears);
        return setting;
    }
    QSqlQuery query(db);
    // A second setting conflicts on only_row and overwrites the first. Column defaults do not
    // apply to an update, so it names set_by and set_at itself.
    query.prepare(QStringLiteral(
        "INSERT INTO kwaffels.retention (keep_years) VALUES (?) ON CONFLICT (only_row)"
        " DO UPDATE SET keep_years = EXCLUDED.keep_years, set_by = session_user,"
        " set_at = now()"));
    query.addBindValue(years);
    if (!query.exec()) {
        setting.error = refused(query);
        return setting;
    }
    setting.keepYears = years;
    return setting;
}

ServerRetention::Setting ServerRetention::keepYears(QSqlDatabase db) {
    Setting setting;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT keep_years FROM kwaffels.retention"))) {
        setting.error = refused(query);
        return setting;
    }
    // No row is not an error: keepYears stays 0.
    if (query.next()) setting.keepYears = query.value(0).toInt();
    return setting;
}

ServerRetention::Applied ServerRetention::apply(QSqlDatabase db) {
    Applied applied;
    if (!db.transaction()) {
        applied.error = db.lastError().text().simplified();
        return applied;
    }
    QSqlQuery query(db);
    // SET LOCAL lasts until the transaction ends, so both timeouts need the transaction begun
    // above and leave the connection's own settings alone. The chain stops at the first failure,
    // which leaves that statement's error for refused.
    const bool done =
        query.exec(QStringLiteral("SET LOCAL statement_timeout = 0")) &&
        query.exec(QStringLiteral("SET LOCAL lock_timeout = '60s'")) &&
        query.exec(QStringLiteral("SELECT keep_years, kept_from, years, answers, series, children"
                                  " FROM kwaffels.apply_retention()")) &&
        query.next();
    if (!done) {
        applied.error = refused(query);
        query.finish();
        db.rollback();
        return applied;
    }
    applied.keepYears = query.value(0).toInt();
    applied.keptFrom = query.value(1).toDateTime();
    applied.years = query.value(2).toInt();
    applied.answers = query.value(3).toLongLong();
    applied.series = query.value(4).toLongLong();
    applied.children = query.value(5).toLongLong();
    query.finish();
    if (!db.commit()) {
        // After a failed commit the counts describe deletions that did not happen, so they are
        // cleared before the error is set.
        applied = Applied{};
        applied.error =
            QStringLiteral("De schoolserver weigert: %1").arg(db.lastError().text().simplified());
    }
    return applied;
}
