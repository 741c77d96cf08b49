/*
 * Gives each row of kwaffels.child its matching key and folds rows of one school and class with
 * the same key into the one with the lowest id. fill() first asks the catalog which columns point
 * at a child, then reads all children and decides, and only then writes. A failure halfway returns
 * false with earlier updates already made, so the caller's transaction must undo them.
 */
#include "core/school/server/serverchildkeys.h"

#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/base/childname.h"
#include "core/school/server/servererror.h"

namespace {

struct Reference {
    QString table;   // quoted by the server
    QString column;  // quoted by the server
};

bool failed(const QSqlQuery& query, QString* error) {
    if (error) *error = ServerError::dutch(query.lastError());
    return false;
}

// Every column that points at a child, whichever version added it.
bool referencesToChild(QSqlDatabase db, QList<Reference>* references, QString* error) {
    // Asks the catalog instead of keeping a list, so a table added later is followed too. Only
    // foreign keys of one column are taken, as conkey[1] names just the first.
    QSqlQuery query(db);
    if (!query.exec(
            QStringLiteral("SELECT c.conrelid::regclass::text, quote_ident(a.attname)"
                           " FROM pg_constraint c JOIN pg_attribute a"
                           "  ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1]"
                           " WHERE c.contype = 'f' AND c.confrelid = 'kwaffels.child'::regclass"
                           "  AND array_length(c.conkey, 1) = 1")))
        return failed(query, error);
    while (query.next()) references->append({query.value(0).toString(), query.value(1).toString()});
    return true;
}

}  // namespace

namespace ServerChildKeys {

bool fill(QSqlDatabase db, QString* error) {
    QList<Reference> references;
    if (!referencesToChild(db, &references, error)) return false;
    QSqlQuery children(db);
    children.setForwardOnly(true);
    if (!children.exec(
            QStringLiteral("SELECT id, school, class, name FROM kwaffels.child ORDER BY id")))
        return failed(children, error);
    struct Child {
        qint64 id;
        QString key;
        qint64 into;  // 0: kept
    };
    QList<Child> all;
    QHash<QString, qint64> first;  // school, class and key -> the oldest child's id
    while (children.next()) {
        const qint64 id = children.value(0).toLongLong();
        const QString key = ChildName::key(children.value(3).toString());
        // The separator keeps the parts apart: without it school 1 with class 23 and school 12
        // with class 3 would give the same text.
        const QString place = children.value(1).toString() + QChar(0x1f) +
                              children.value(2).toString() + QChar(0x1f) + key;
        // An absent key gives 0, so 0 can stand for "kept" as long as no child has id 0. With ids
        // 3 "Noor" and 7 "noor" in one class, 3 is kept and 7 gets into = 3.
        const qint64 into = first.value(place);
        if (into == 0) first.insert(place, id);
        all.append({id, key, into});
    }
    children.finish();

    QSqlQuery setKey(db);
    setKey.prepare(QStringLiteral("UPDATE kwaffels.child SET name_key = ? WHERE id = ?"));
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM kwaffels.child WHERE id = ?"));
    QList<QSqlQuery> moves;
    for (const Reference& reference : references) {
        QSqlQuery move(db);
        move.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                         .arg(reference.table, reference.column));
        moves.append(move);
    }
    for (const Child& child : all) {
        if (child.into == 0) {
            setKey.addBindValue(child.key);
            setKey.addBindValue(child.id);
            if (!setKey.exec()) return failed(setKey, error);
            continue;
        }
        // Every reference moves before the row goes; otherwise the delete would be refused or
        // would take the referring rows along, depending on the foreign key.
        for (QSqlQuery& move : moves) {
            move.addBindValue(child.into);
            move.addBindValue(child.id);
            if (!move.exec()) return failed(move, error);
        }
        remove.addBindValue(child.id);
        if (!remove.exec()) return failed(remove, error);
    }
    return true;
}

}  // namespace ServerChildKeys
