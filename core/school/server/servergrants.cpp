/*
 * Reads and changes the rows of kwaffels.access and words the result for the administrator. A row
 * without a class lets a computer add answers for a school, a row with one lets a teacher read
 * that class; the NULL class arrives in Qt as an empty string, which is what the checks on
 * className look at. Granting first checks the login and its group role and only then opens a
 * transaction. The text of the listing is built from lists fetched beforehand and asks the server
 * nothing.
 */
#include "core/school/server/servergrants.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "core/school/server/servererror.h"

namespace {
// Call this before the query is run again, finished or rolled back, since the reason is read from
// the query's own last error.
QString failure(const QSqlQuery& query) {
    return QStringLiteral("De schoolserver weigert: %1.")
        .arg(ServerError::dutch(query.lastError()));
}

struct Login {
    bool exists = false;
    bool computer = false;
    bool teacher = false;
    QString quoted;  // as an identifier in a command shown to the administrator
};

// Has three results: error filled when the query failed, exists false without an error when there
// is no such login, and otherwise the roles. The caller has to look at error first. pg_has_role
// also counts membership gained through another role. The name is compared exactly, capitals
// included.
Login findLogin(QSqlDatabase db, const QString& login, QString& error) {
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT pg_has_role(r.oid, 'kwaffels_computer', 'MEMBER'),"
                       " pg_has_role(r.oid, 'kwaffels_teacher', 'MEMBER'), quote_ident(r.rolname)"
                       " FROM pg_catalog.pg_roles r WHERE r.rolname = ?"));
    query.addBindValue(login);
    Login found;
    if (!query.exec()) {
        error = failure(query);
        return found;
    }
    if (!query.next()) return found;
    found.exists = true;
    found.computer = query.value(0).toBool();
    found.teacher = query.value(1).toBool();
    // quote_ident adds quotes only where SQL needs them: lokaal12 stays as it is, Lokaal-12
    // becomes "Lokaal-12", so the GRANT command in the message can be pasted as shown.
    found.quoted = query.value(2).toString();
    return found;
}
}  // namespace

// The group role and the grant are both needed: a grant left behind after the login has left
// kwaffels_computer does not count. The owner needs neither.
bool ServerGrants::Access::mayAdd(const QString& school) const {
    return owner || (computer && schools().contains(school));
}

bool ServerGrants::Access::mayRead(const QString& school, const QString& className) const {
    if (owner) return true;
    if (!teacher) return false;
    for (const Grant& g : grants)
        if (g.school == school && g.className == className) return true;
    return false;
}

QStringList ServerGrants::Access::schools() const {
    QStringList schools;
    for (const Grant& g : grants)
        if (g.className.isEmpty()) schools << g.school;
    return schools;
}

namespace {
// simplified() trims the ends and turns each run of blanks into one space: " groep  6" is like
// "Groep 6", but "groep6" is not.
bool alike(const QString& a, const QString& b) {
    return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}
}  // namespace

QString ServerGrants::Access::classesText() const {
    QStringList classes;
    for (const Grant& g : grants)
        if (!g.className.isEmpty())
            classes << QStringLiteral("klas \"%1\" van school \"%2\"").arg(g.className, g.school);
    return classes.join(QStringLiteral(", "));
}

// Looks at neither role nor ownership and is also true for an exact match, so it says something
// about a typo only after mayRead has answered no.
bool ServerGrants::Access::nearlyMayRead(const QString& school, const QString& className) const {
    for (const Grant& g : grants)
        if (!g.className.isEmpty() && alike(g.school, school) && alike(g.className, className))
            return true;
    return false;
}

// The same for grants without a class, to be asked after mayAdd has answered no.
bool ServerGrants::Access::nearlyMayAdd(const QString& school) const {
    for (const Grant& g : grants)
        if (g.className.isEmpty() && alike(g.school, school)) return true;
    return false;
}

// When the second query fails, login and roles are already filled but grants is empty, so read
// error before taking an empty list for "no access". Without a login as its first argument,
// pg_has_role answers for current_user.
ServerGrants::Access ServerGrants::accessOf(QSqlDatabase db) {
    Access access;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT current_user, kwaffels.is_owner(current_user),"
                                   " pg_has_role('kwaffels_teacher', 'MEMBER'), "
                                   "pg_has_role('kwaffels_computer', 'MEMBER')")) ||
        !query.next()) {
        access.error = failure(query);
        return access;
    }
    access.login = query.value(0).toString();
    access.owner = query.value(1).toBool();
    access.teacher = query.value(2).toBool();
    access.computer = query.value(3).toBool();
    // Running the query object again drops its first result, which is why the four values are
    // taken out above. The condition on login keeps the list to the connection's own rows.
    if (!query.exec(QStringLiteral("SELECT school, class, granted_at FROM kwaffels.access"
                                   " WHERE login = current_user ORDER BY school, class"))) {
        access.error = failure(query);
        return access;
    }
    while (query.next())
        access.grants << Grant{access.login, query.value(0).toString(), query.value(1).toString(),
                               query.value(2).toDateTime()};
    return access;
}

// A failed question comes back as a problem too, so only an empty answer means that granting may
// go on.
QString ServerGrants::ownerProblem(QSqlDatabase db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT kwaffels.is_owner(current_user), current_user")) ||
        !query.next())
        return failure(query);
    if (query.value(0).toBool()) return {};
    return QStringLiteral(
               "Alleen de eigenaar van de database geeft toegang; de instellingen noemen "
               "login \"%1\". Gebruik de instellingen van de beheerder.")
        .arg(query.value(1).toString());
}

ServerGrants::Outcome ServerGrants::grant(QSqlDatabase db, const QString& login,
                                          const QString& school, const QString& className) {
    Outcome outcome;
    // Trimming serves only this test: the values go on as given, and blanks around a name would be
    // stored with it.
    if (login.trimmed().isEmpty() || school.trimmed().isEmpty()) {
        outcome.error = QStringLiteral("Bij --grant horen een login en --school.");
        return outcome;
    }
    const Login found = findLogin(db, login, outcome.error);
    // Tells a failed lookup from a login that does not exist, which is handled further down.
    if (!outcome.ok()) return outcome;
    const bool teacher = !className.isEmpty();
    const QString group =
        teacher ? QStringLiteral("kwaffels_teacher") : QStringLiteral("kwaffels_computer");
    if (!found.exists) {
        outcome.error = QStringLiteral(
                            "De login \"%1\" bestaat niet op de schoolserver. Maak hem eerst, "
                            "bijvoorbeeld: CREATE ROLE naam LOGIN PASSWORD '...' IN ROLE %2;")
                            .arg(login, group);
        return outcome;
    }
    // The role asked for follows from the class: a login that is only in kwaffels_teacher, granted
    // without a class, is refused here and told to join kwaffels_computer.
    if (teacher ? !found.teacher : !found.computer) {
        outcome.error =
            QStringLiteral("De login \"%1\" hoort niet bij %2: %3. Geef eerst: GRANT %2 TO %4;")
                .arg(login, group,
                     teacher ? QStringLiteral("alleen een leerkracht leest een klas")
                             : QStringLiteral("alleen een computer van de kinderen voegt "
                                              "antwoorden toe"),
                     found.quoted);
        return outcome;
    }
    // Removing the old school and adding the new one succeed or fail together. Without the
    // transaction a failed insert would leave a computer with no school at all.
    if (!db.transaction()) {
        outcome.error =
            QStringLiteral("De schoolserver weigert: %1.").arg(ServerError::dutch(db.lastError()));
        return outcome;
    }
    QSqlQuery query(db);
    QStringList before;
    if (!teacher) {
        // A computer belongs to one school.
        query.prepare(
            QStringLiteral("DELETE FROM kwaffels.access WHERE login = ? AND"
                           " class IS NULL AND school <> ? RETURNING school"));
        // The row of the asked school is spared by school <> ?, so granting it again meets the
        // conflict below and is reported as already allowed. RETURNING gives the names of the
        // schools that were dropped, for the closing message.
        query.addBindValue(login);
        query.addBindValue(school);
        if (!query.exec()) {
            outcome.error = failure(query);
            db.rollback();
            return outcome;
        }
        while (query.next()) before << query.value(0).toString();
    }
    // In a unique index NULLs count as different, so two computer rows for one school would not
    // clash on class itself. coalesce makes both '' and lets them clash; PostgreSQL accepts this
    // clause only with a unique index on the same expression.
    query.prepare(
        QStringLiteral("INSERT INTO kwaffels.access (login, school, class) VALUES (?, ?, ?)"
                       " ON CONFLICT (login, school, coalesce(class, '')) DO NOTHING"));
    query.addBindValue(login);
    query.addBindValue(school);
    // A null QVariant of string type is stored as NULL and not as ''. The DELETE above and the
    // server's functions recognise a computer's row by class IS NULL.
    query.addBindValue(teacher ? QVariant(className) : QVariant(QMetaType::fromType<QString>()));
    if (!query.exec()) {
        outcome.error = failure(query);
        query.finish();
        db.rollback();
        return outcome;
    }
    // Zero means that DO NOTHING was taken and the row was already there. Read it before finish(),
    // which gives up the result.
    const bool added = query.numRowsAffected() > 0;
    // Some drivers refuse to commit while a query is still active.
    query.finish();
    if (!db.commit()) {
        outcome.error =
            QStringLiteral("De schoolserver weigert: %1.").arg(ServerError::dutch(db.lastError()));
        return outcome;
    }
    // A dropped school takes precedence over "dat mocht al". A computer moved from "De Regenboog"
    // gets (niet meer voor "De Regenboog"); with several names the separator closes one quote and
    // opens the next.
    if (teacher)
        outcome.done = QStringLiteral("Login \"%1\" mag klas \"%2\" van school \"%3\" lezen%4.")
                           .arg(login, className, school,
                                added ? QString() : QStringLiteral(" (dat mocht al)"));
    else
        outcome.done = QStringLiteral("Login \"%1\" mag antwoorden opslaan voor school \"%2\"%3.")
                           .arg(login, school,
                                !before.isEmpty() ? QStringLiteral(" (niet meer voor \"%1\")")
                                                        .arg(before.join(QStringLiteral("\", \"")))
                                : added ? QString()
                                        : QStringLiteral(" (dat mocht al)"));
    return outcome;
}

// Deletes the login's rows of both kinds in one statement, but leaves its group roles alone.
// Whether the login exists is not checked: an unknown name removes zero rows and gets the answer
// that it had no access.
ServerGrants::Outcome ServerGrants::revoke(QSqlDatabase db, const QString& login) {
    Outcome outcome;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM kwaffels.access WHERE login = ?"));
    query.addBindValue(login);
    if (!query.exec()) {
        outcome.error = failure(query);
        return outcome;
    }
    const int removed = query.numRowsAffected();
    outcome.done = removed > 0 ? QStringLiteral(
                                     "Login \"%1\" heeft geen toegang meer (%2 %3 "
                                     "ingetrokken).")
                                     .arg(login)
                                     .arg(removed)
                                     .arg(removed == 1 ? QStringLiteral("toegang")
                                                       : QStringLiteral("toegangen"))
                               : QStringLiteral(
                                     "Login \"%1\" had geen toegang; er is niets "
                                     "veranderd.")
                                     .arg(login);
    return outcome;
}

// A failure also gives an empty list, so pass error to tell it from "nobody has access"; it is
// left untouched on success. NULLS FIRST puts a computer's row before the classes of the same
// school.
QList<ServerGrants::Grant> ServerGrants::list(QSqlDatabase db, QString* error) {
    QList<Grant> grants;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT login, school, class, granted_at FROM kwaffels.access"
                                   " ORDER BY login, school, class NULLS FIRST"))) {
        if (error) *error = failure(query);
        return grants;
    }
    while (query.next())
        grants << Grant{query.value(0).toString(), query.value(1).toString(),
                        query.value(2).toString(), query.value(3).toDateTime()};
    return grants;
}

// The join gives one row per membership. A login in both groups has two, which GROUP BY and
// bool_or fold into one Member with both flags true.
QList<ServerGrants::Member> ServerGrants::members(QSqlDatabase db, QString* error) {
    QList<Member> members;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT r.rolname, bool_or(g.rolname = 'kwaffels_computer'),"
                                   " bool_or(g.rolname = 'kwaffels_teacher')"
                                   " FROM pg_catalog.pg_auth_members m"
                                   " JOIN pg_catalog.pg_roles r ON r.oid = m.member"
                                   " JOIN pg_catalog.pg_roles g ON g.oid = m.roleid"
                                   " WHERE g.rolname IN ('kwaffels_computer', 'kwaffels_teacher')"
                                   " GROUP BY r.rolname ORDER BY r.rolname"))) {
        if (error) *error = failure(query);
        return members;
    }
    while (query.next())
        members << Member{query.value(0).toString(), query.value(1).toBool(),
                          query.value(2).toBool()};
    return members;
}

QString ServerGrants::listing(const QList<Member>& members, const QList<Grant>& grants) {
    if (members.isEmpty() && grants.isEmpty())
        return QStringLiteral(
            "Er is nog geen login in kwaffels_computer of kwaffels_teacher, en niemand heeft "
            "toegang. Maak logins (stap 5 van de README) en geef toegang met kwaffels --grant.\n");
    QStringList logins;
    for (const Member& m : members) logins << m.login;
    for (const Grant& g : grants)
        if (!logins.contains(g.login)) logins << g.login;
    // The names come from two lists, so the order the server gave no longer holds. Sorting puts
    // logins without a role among the members.
    std::sort(logins.begin(), logins.end());
    QString text = QStringLiteral("Logins op de schoolserver en hun toegang:\n");
    for (const QString& login : logins) {
        // Stays at cend() for a login known only from its grants, so each use below tests that
        // before reading a role.
        const auto member = std::find_if(members.cbegin(), members.cend(),
                                         [&](const Member& m) { return m.login == login; });
        QStringList roles;
        if (member != members.cend() && member->computer) roles << QStringLiteral("computer");
        if (member != members.cend() && member->teacher) roles << QStringLiteral("leerkracht");
        QStringList granted;
        for (const Grant& g : grants) {
            if (g.login != login) continue;
            granted << (g.className.isEmpty()
                            ? QStringLiteral("slaat antwoorden op voor school \"%1\"").arg(g.school)
                            : QStringLiteral("leest klas \"%1\" van school \"%2\"")
                                  .arg(g.className, g.school));
        }
        const QString role = roles.isEmpty() ? QStringLiteral(
                                                   "geen lid van kwaffels_computer of "
                                                   "kwaffels_teacher, dus zonder effect")
                                             : roles.join(QStringLiteral(" en "));
        // Only a member can be without grants here, as the other logins were taken from the grants
        // themselves. The hint adds --class for a login that is a teacher and no computer; one in
        // both groups is shown the computer's form.
        text += QStringLiteral("  %1 (%2): %3\n")
                    .arg(login, role,
                         granted.isEmpty()
                             ? QStringLiteral("nog geen toegang; geef die met kwaffels --grant %1 "
                                              "--school \"...\"%2")
                                   .arg(login, member != members.cend() && member->teacher &&
                                                       !member->computer
                                                   ? QStringLiteral(" --class \"...\"")
                                                   : QString())
                             : granted.join(QStringLiteral("; ")));
    }
    return text;
}
