#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

#include "core/school/server/serverconnection.h"
#include "core/school/server/serverretention.h"
#include "core/school/server/serverschema.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"

namespace {
const QString Program = QStringLiteral(KWAFFELS_PROGRAM);
const QString School = QStringLiteral("De Regenboog");
const QString Class = QStringLiteral("groep 6");

// The school year (by the year it starts in) of today, 1 August to 31 July.
int thisSchoolYear() {
    const QDate today = QDate::currentDate();
    return today.month() >= 8 ? today.year() : today.year() - 1;
}

// Answers in the middle of a school year, away from its edges; `yearsAgo` before this one.
// Ada plays in every year, Bo only three years ago, so Bo goes with that year.
struct Year {
    int yearsAgo;
    int answers;
};
const Year Years[] = {{0, 7}, {1, 5}, {2, 4}, {3, 3}, {30, 2}};  // 30: before any partition
}  // namespace

// A server of the schema before the board's step, holding answers of several school years: the
// step keeps every row, each in its year's partition, and the owner's retention removes exactly
// the school years before the ones kept.
class TestServerRetention : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    QTemporaryDir files_;

    QSqlDatabase owner() { return cluster_->connect(QStringLiteral("owner")); }
    bool exec(const QString& sql) {
        QSqlQuery query(owner());
        if (query.exec(sql)) return true;
        qWarning() << sql << query.lastError().text();
        return false;
    }
    qint64 count(const QString& sql) {
        QSqlQuery query(owner());
        if (!query.exec(sql) || !query.next()) {
            qWarning() << sql << query.lastError().text();
            return -1;
        }
        return query.value(0).toLongLong();
    }
    QString snapshot() {
        QSqlQuery query(owner());
        if (!query.exec(QStringLiteral(
                "SELECT (SELECT count(*) FROM kwaffels.answer) || '/' ||"
                // The columns answers had before the partitions: later steps add their own.
                " (SELECT md5(string_agg(concat_ws('|', a.id, a.series_id, a.child_id, a.shown_at,"
                " a.taken_ms, a.first_number, a.result, a.drawn_operation, a.drawn_number,"
                " a.chosen_operation, a.chosen_number, a.correct, a.reading, a.points, a.skill,"
                " a.mistake), ',' ORDER BY a.id)) FROM kwaffels.answer a)"
                " || '/' || (SELECT md5(string_agg(s::text, ',' ORDER BY s.id))"
                " FROM kwaffels.series s)")) ||
            !query.next())
            return query.lastError().text();
        return query.value(0).toString();
    }
    static QString middleOf(int schoolYear) {
        return QStringLiteral("%1-01-15 10:00:00+00").arg(schoolYear + 1);
    }

    // The server of the release before the answers were partitioned by school year.
    static constexpr int VersionBeforePartitions = 4;

private slots:
    void initTestCase() {
        cluster_ = std::make_unique<PgCluster>();
        if (!cluster_->running()) return;
        ServerConnection connection(cluster_->ownerSettings());
        QVERIFY2(connection.open(), qPrintable(connection.message()));
        const ServerSchema::State old =
            ServerSchema::install(connection.database(), VersionBeforePartitions);
        QVERIFY2(old.ok(), qPrintable(old.error));
        QVERIFY(
            exec(QStringLiteral("INSERT INTO kwaffels.computer (school, machine, name)"
                                " VALUES ('De Regenboog', 'm1', 'lokaal-6')")));
        QVERIFY(
            exec(QStringLiteral("INSERT INTO kwaffels.child (school, class, name, name_key) VALUES"
                                " ('De Regenboog', 'groep 6', 'Ada', 'ada'), ('De Regenboog', "
                                "'groep 6', 'Bo', 'bo')")));
        for (const Year& year : Years) {
            const QString child = year.yearsAgo == 3 ? QStringLiteral("Bo") : QStringLiteral("Ada");
            const QString when = middleOf(thisSchoolYear() - year.yearsAgo);
            QVERIFY(exec(
                QStringLiteral("INSERT INTO kwaffels.series SELECT gen_random_uuid(), c.id, m.id,"
                               " '%1', 1, 10 FROM kwaffels.child c, kwaffels.computer m"
                               " WHERE c.name = '%2'")
                    .arg(when, child)));
            QVERIFY(exec(
                QStringLiteral("INSERT INTO kwaffels.answer (id, series_id, child_id, shown_at,"
                               " taken_ms, first_number, result, drawn_operation, drawn_number,"
                               " chosen_operation, chosen_number, correct, reading, points, skill,"
                               " mistake) SELECT gen_random_uuid(), s.id, s.child_id,"
                               " s.started_at + g * interval '1 minute', 1000, '3', '30', 'x',"
                               " '10', 'x', '10', true, '', 3, 'md.up.1.ww', ''"
                               " FROM kwaffels.series s, generate_series(1, %1) g"
                               " WHERE s.started_at = '%2'")
                    .arg(year.answers)
                    .arg(when)));
        }
    }

    // --init-server: every row as it was, each school year in a partition of its own.
    void migrationKeepsEveryRowInItsYear() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString before = snapshot();
        QVERIFY(before.startsWith(QStringLiteral("21/")));
        const SchoolConfig::Run run =
            SchoolConfig::run(Program, cluster_->ownerSettings(), {QStringLiteral("--init-server")},
                              files_.filePath(QStringLiteral("data")));
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QCOMPARE(snapshot(), before);
        for (const Year& year : Years) {
            const int start = thisSchoolYear() - year.yearsAgo;
            const QString partition =
                year.yearsAgo > 20 ? QStringLiteral("answer_other")
                                   : QStringLiteral("answer_%1_%2").arg(start).arg(start + 1);
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.") + partition),
                     qint64(year.answers));
        }
        // The teacher reads them all through the new policies, a teacher of another class none.
        const SchoolSettings teacher = cluster_->teacherSettings(School, Class);
        const SchoolSettings other = cluster_->teacherSettings(School, QStringLiteral("groep 7"));
        for (const auto& [settings, expected] : {std::pair{teacher, 21}, std::pair{other, 0}}) {
            ServerConnection connection(settings);
            QVERIFY2(connection.open(), qPrintable(connection.message()));
            QSqlQuery query(connection.database());
            QVERIFY(
                query.exec(QStringLiteral("SELECT count(*), (SELECT count(*) FROM"
                                          " kwaffels.series) FROM kwaffels.answer")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), expected);
            QCOMPARE(query.value(1).toInt(), expected ? 5 : 0);
        }
    }

    // Only the owner sets and applies it.
    void onlyTheOwnerDecides() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        for (const SchoolSettings& settings :
             {cluster_->teacherSettings(School, Class), cluster_->settings(School, Class)}) {
            ServerConnection connection(settings);
            QVERIFY2(connection.open(), qPrintable(connection.message()));
            QVERIFY(!ServerRetention::setKeepYears(connection.database(), 1).ok());
            const ServerRetention::Applied applied = ServerRetention::apply(connection.database());
            QVERIFY(applied.error.contains(QStringLiteral("eigenaar")));
        }
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.answer")), 21);
    }

    // Keeping 2 school years (this one and the last): the answers, series and children of the
    // years before go, nothing else.
    void retentionRemovesTheYearsBeforeTheKeptOnes() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        ServerConnection connection(cluster_->ownerSettings());
        QVERIFY2(connection.open(), qPrintable(connection.message()));
        const ServerRetention::Applied none = ServerRetention::apply(connection.database());
        QVERIFY2(none.ok(), qPrintable(none.error));
        QCOMPARE(none.answers, 0);
        QVERIFY(none.summary().contains(QStringLiteral("--keep-years")));

        const SchoolConfig::Run set =
            SchoolConfig::run(Program, cluster_->ownerSettings(),
                              {QStringLiteral("--keep-years"), QStringLiteral("2")},
                              files_.filePath(QStringLiteral("data")));
        QVERIFY2(set.exitCode == 0, qPrintable(set.out + set.err));
        const SchoolConfig::Run run = SchoolConfig::run(Program, cluster_->ownerSettings(),
                                                        {QStringLiteral("--apply-retention")},
                                                        files_.filePath(QStringLiteral("data")));
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains(QStringLiteral("9 antwoorden, 3 reeksen en 1 kind")),
                 qPrintable(run.out));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.answer")), 12);
        QCOMPARE(
            count(QStringLiteral("SELECT count(*) FROM kwaffels.answer WHERE shown_at <"
                                 " kwaffels.school_year_start(kwaffels.school_year(now()) - 1)")),
            0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.child")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname ="
                                      " 'kwaffels' AND tablename LIKE 'answer_%'")),
                 4);  // the two years kept, next year's, and the rest
        // Once more: nothing left to remove.
        const ServerRetention::Applied again = ServerRetention::apply(connection.database());
        QVERIFY2(again.ok(), qPrintable(again.error));
        QCOMPARE(again.answers + again.series + again.children, 0);
    }

    void cleanupTestCase() { cluster_.reset(); }
};

QTEST_GUILESS_MAIN(TestServerRetention)
#include "test_serverretention.moc"
