#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "core/school/sync/historysyncsource.h"
#include "core/school/server/schoolsettings.h"
#include "core/school/sync/syncstatus.h"
#include "support/historyfixture.h"
#include "support/testclock.h"

using HistoryFixture::answer;
using HistoryFixture::series;

namespace {

const QString Server = QStringLiteral("school.example:5432/kwaffels");

// A history with `count` answers of Pim, each taking its number of milliseconds.
struct History {
    QTemporaryDir dir;
    TestClock clock;
    HistoryDatabase database{dir.path(), clock};
    HistoryStore store{database};

    explicit History(int count) {
        if (!database.open()) qFatal("no history");
        add(QStringLiteral("Pim"), count);
    }
    void add(const QString& child, int count, int from = 0) {
        const auto s = series(child, clock.now());
        for (int i = from; i < from + count; ++i)
            store.recordAnswer(s, answer("45,6 x 0,1 = 4,56", ": 10", 3, clock.now(), i));
    }
};

QList<qint64> taken(const QList<HistoryRow>& answers) {
    QList<qint64> ms;
    for (const HistoryRow& a : answers) ms << a.takenMs;
    return ms;
}

}  // namespace

class TestHistorySync : public QObject {
    Q_OBJECT
private slots:
    // Batches in the order of the answers; the mark holds for each server, and for the next
    // source on the next run.
    void batchesAndMarks() {
        History h(5);
        QList<HistoryRow> batch;
        {
            HistorySyncSource source(h.dir.path(), Server);
            QVERIFY(source.unsent(3, batch));
            QCOMPARE(taken(batch), QList<qint64>({0, 1, 2}));
            const HistoryRow& a = batch.first();
            const HistoryRow row = h.store.answersAfter(0, 1).first();
            QCOMPARE(a.answerUuid, row.answerUuid);
            QCOMPARE(a.child, QStringLiteral("Pim"));
            QCOMPARE(a.seriesUuid, row.seriesUuid);
            QCOMPARE(a.firstNumber + a.drawnOperation + a.drawnNumber + a.result,
                     QStringLiteral("45,6x0,14,56"));
            QCOMPARE(a.chosenOperation + a.chosenNumber, QStringLiteral(":10"));
            QVERIFY(a.right);
            QCOMPARE(a.reading, QStringLiteral("other"));
            QCOMPARE(a.skill, QStringLiteral("md.down.1.dd"));
            QCOMPARE(a.shownAt, h.clock.now());
            QVERIFY(source.markSent(batch));
        }
        HistorySyncSource next(h.dir.path(), Server);
        batch.clear();
        QVERIFY(next.unsent(10, batch));
        QCOMPARE(taken(batch), QList<qint64>({3, 4}));
        QVERIFY(next.markSent(batch));
        batch.clear();
        QVERIFY(next.unsent(10, batch));
        QVERIFY(batch.isEmpty());

        HistorySyncSource other(h.dir.path(), QStringLiteral("other.example:-1/kwaffels"));
        QVERIFY(other.unsent(10, batch));
        QCOMPARE(batch.size(), 5);
    }

    // Only a batch the source gave can be marked.
    void foreignBatchRefused() {
        History h(2);
        HistorySyncSource source(h.dir.path(), Server);
        HistoryRow stranger;
        stranger.answerUuid = QStringLiteral("00000000-0000-0000-0000-000000000000");
        QVERIFY(!source.markSent({stranger}));
        QList<HistoryRow> batch;
        QVERIFY(source.unsent(10, batch));
        QCOMPARE(batch.size(), 2);
    }

    // Answers written after a forgotten child's last ones are still sent: ids are never used
    // twice.
    void noIdUsedTwice() {
        History h(2);
        h.add(QStringLiteral("Lotte"), 3, 10);
        HistorySyncSource source(h.dir.path(), Server);
        QList<HistoryRow> batch;
        QVERIFY(source.unsent(10, batch));
        QVERIFY(source.markSent(batch));
        QVERIFY(h.store.deleteChild(QStringLiteral("Lotte")));
        h.add(QStringLiteral("Pim"), 1, 20);
        batch.clear();
        QVERIFY(source.unsent(10, batch));
        QCOMPARE(taken(batch), QList<qint64>({20}));
    }

    // A damaged history is the game's to move aside, never the sending thread's.
    void damagedLeftToTheGame() {
        QTemporaryDir dir;
        QFile file(dir.filePath(HistoryDatabase::fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, '#'));
        file.close();
        HistorySyncSource source(dir.path(), Server);
        QList<HistoryRow> batch;
        QVERIFY(!source.unsent(10, batch));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList({HistoryDatabase::fileName()}));
    }

    // The sending thread keeps its connection open while the game finds the history damaged
    // and replaces it with what it saved: the thread reads the new file from then on and sends
    // the unsent answers saved there; answers the server refused are set aside past the mark.
    void followsASalvagedHistory() {
        History h(6);
        HistorySyncSource source(h.dir.path(), Server);
        QList<HistoryRow> batch;
        QVERIFY(source.unsent(2, batch));
        QVERIFY(source.markSent(batch));
        QVERIFY(source.setAsideCount() == 0);

        // The game's replacement: the old file goes aside, a new one with the rows takes its
        // name (as salvage leaves it).
        const QString file = h.database.path();
        h.database.close();
        QVERIFY(QFile::copy(file, file + QStringLiteral(".new")));
        QVERIFY(QFile::rename(file, file + QStringLiteral(".damaged-1")));
        QVERIFY(QFile::rename(file + QStringLiteral(".new"), file));
        QVERIFY(h.database.open());
        h.add(QStringLiteral("Noor"), 1, 100);

        batch.clear();
        QVERIFY(source.unsent(10, batch));
        QCOMPARE(taken(batch), QList<qint64>({2, 3, 4, 5, 100}));
        QVERIFY(source.setAside(batch[0], QStringLiteral("value too long")));
        QVERIFY(source.markSent(batch.mid(1)));
        QCOMPARE(source.setAsideCount(), 1);
        batch.clear();
        QVERIFY(source.unsent(10, batch));
        QVERIFY(batch.isEmpty());
    }

    // Answers an earlier game set aside without the server's code (a full server counted as a
    // refusal then) wait again at the next opening, and go with those after them; an answer
    // the server refused for what it holds stays aside.
    void earlierSetAsidesWaitAgain() {
        History h(5);
        QList<HistoryRow> batch;
        {
            HistorySyncSource source(h.dir.path(), Server);
            QVERIFY(source.unsent(5, batch));
            QVERIFY(source.setAside(batch[1], QStringLiteral("too many notifications")));
            QVERIFY(source.setAside(batch[2], QStringLiteral("SQLSTATE 23514: value too long")));
            QVERIFY(source.markSent(batch));
            QCOMPARE(source.setAsideCount(), 2);
        }
        HistorySyncSource source(h.dir.path(), Server);
        QList<HistoryRow> again;
        QVERIFY(source.unsent(10, again));
        QCOMPARE(taken(again), QList<qint64>({1, 2, 3, 4}));
        QCOMPARE(source.setAsideCount(), 1);
    }

    void recordsTheSync() {
        History h(1);
        HistorySyncSource source(h.dir.path(), Server);
        const QDateTime when(QDate(2024, 3, 11), QTime(10, 42));
        source.recordSync(when);
        QCOMPARE(SyncStatus(h.dir.path()).lastSync(), when);
    }

    void targetNamesTheServer() {
        SchoolSettings settings;
        settings.host = QStringLiteral("db.school.example");
        settings.port = 5433;
        settings.database = QStringLiteral("kwaffels");
        QCOMPARE(HistorySyncSource::targetOf(settings),
                 QStringLiteral("db.school.example:5433/kwaffels"));
    }
};

QTEST_GUILESS_MAIN(TestHistorySync)
#include "test_historysync.moc"
