/*
 * Runs the history against real SQLite files in temporary folders, from a first answer to a
 * damaged or refused file. Most cases follow one path: a HistoryDatabase is opened on a folder
 * with a test clock, a HistoryStore writes and reads through it, and a separate RawSqlite
 * connection prepares the file beforehand or inspects it afterwards. Where a test reads,
 * overwrites or compares the file's bytes, connections are generally closed first, because SQLite
 * may still hold data in its write-ahead log. The fixed clock makes the names of files put aside
 * predictable, and the database object carries the notice for the player, which is handed out
 * once.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/history/historydatabase.h"
#include "core/history/historyschema.h"
#include "core/history/historystore.h"
#include "support/historyfixture.h"
#include "support/rawsqlite.h"
#include "support/testclock.h"
#include "support/unprivileged.h"

using HistoryFixture::answer;
using HistoryFixture::series;

namespace {

// The name is relative to the history folder. The tests also build the names of SQLite's side
// files from it, such as "history.sqlite-wal".
const QString File = QStringLiteral("history.sqlite");

// A file that cannot be opened reads as empty instead of failing the test. deleteChild relies on
// this when it looks in a log that need not exist.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The QFile closes on return, so the bytes are written out before the caller opens the database. A
// failed QVERIFY marks the test as failed but returns only from this helper, not from the test
// that called it.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A history of `count` answers of one child, closed again.
void fillHistory(const QString& folder, TestClock& clock, int count) {
    HistoryDatabase database(folder, clock);
    QVERIFY(database.open());
    HistoryStore store(database);
    // One series is shared by the whole loop, so the answers carry the same series uuid.
    const auto s = series(QStringLiteral("Pim"), clock.now());
    for (int i = 0; i < count; ++i)
        QVERIFY(store.recordAnswer(s, answer("45,6 x 0,1 = 4,56", "x 10", 0, clock.now())));
}

// The version-1 tables, as the first release with a history wrote them.
const QStringList Version1 = {
    "CREATE TABLE child (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)",
    "CREATE TABLE series (id INTEGER PRIMARY KEY, child_id INTEGER NOT NULL REFERENCES "
    "child(id), started_at TEXT NOT NULL, mode INTEGER NOT NULL, length INTEGER NOT NULL)",
    "CREATE TABLE answer (id INTEGER PRIMARY KEY, series_id INTEGER NOT NULL REFERENCES "
    "series(id), shown_at TEXT NOT NULL, taken_ms INTEGER NOT NULL, first_number TEXT NOT NULL, "
    "result TEXT NOT NULL, drawn_operation TEXT NOT NULL, drawn_number TEXT NOT NULL, "
    "chosen_operation TEXT NOT NULL, chosen_number TEXT NOT NULL, correct INTEGER NOT NULL, "
    "points INTEGER NOT NULL)",
    "PRAGMA user_version=1",
};

}  // namespace

// QtTest runs each private slot as a test of its own, and a slot ending in _data supplies the rows
// for the slot of the same name. The tests build their own folder and database, so none depends on
// what another left behind.
class TestHistoryStore : public QObject {
    Q_OBJECT
private slots:
    // Answers go in and come back as they were shown, with what the history adds to them.
    void writeAndReadBack() {
        // Declared before the database, so destroyed after it: the connection is closed by the
        // time the folder is removed. The other tests keep this order too.
        QTemporaryDir dir;
        TestClock clock;
        HistoryDatabase database(dir.path(), clock);
        QVERIFY(database.open());
        QCOMPARE(database.path(), dir.filePath(File));
        HistoryStore store(database);
        const auto s = series(QStringLiteral("Pim"), clock.now(), 3, 20);
        QVERIFY(store.startSeries(s));
        // Five seconds after the start of the series, so that a mix-up of shownAt and
        // seriesStartedAt would show.
        const QDateTime shown = clock.now().addSecs(5);
        QVERIFY(store.recordAnswer(s, answer("45,6 x 0,1 = 4,56", "x 0,1", 3, shown, 4200)));
        // Dividing by 10 gives 4,56 just as multiplying by 0,1 does. The answer therefore counts
        // as right although another pair was drawn, and its reading is "other" instead of "drawn".
        QVERIFY(store.recordAnswer(s, answer("45,6 x 0,1 = 4,56", ": 10", 3, shown)));
        // The number is right but the operation is turned round, which is the mistake "direction".
        // The 3 points passed here must come back as 0.
        QVERIFY(store.recordAnswer(s, answer("7000 : 1000 = 7", "x 1000", 3, shown)));
        QVERIFY(store.recordAnswer(s, answer("99,999 + 0,001 = 100", "? ?", 1, shown)));
        // The same child however the name is typed; a new name is a new child.
        QVERIFY(store.recordAnswer({s.uuid, QStringLiteral(" pim "), s.startedAt, 3, 20},
                                   answer("37 x 100 = 3700", "x 100", 1, shown)));
        // A second series under a second name. With the five answers before it, this makes six
        // answers, two series and two children.
        const auto other = series(QStringLiteral("Lotte"), clock.now(), 1);
        QVERIFY(store.recordAnswer(other, answer("68 - 10 = 58", "- 10", 1, shown)));

        // Ids start above 0, so 0 asks for the history from its beginning; 100 is only a limit
        // well above the six rows.
        const QList<HistoryRow> rows = store.answersAfter(0, 100);
        QCOMPARE(rows.size(), 6);
        const HistoryRow& first = rows[0];
        QCOMPARE(first.child, QStringLiteral("Pim"));
        QCOMPARE(first.seriesUuid, s.uuid);
        QCOMPARE(first.seriesStartedAt, s.startedAt);
        QCOMPARE(first.mode, 3);
        QCOMPARE(first.length, 20);
        QCOMPARE(first.shownAt, shown);
        QCOMPARE(first.takenMs, 4200);
        QCOMPARE(first.firstNumber, QStringLiteral("45,6"));
        QCOMPARE(first.result, QStringLiteral("4,56"));
        QCOMPARE(first.drawnOperation, QStringLiteral("x"));
        QCOMPARE(first.drawnNumber, QStringLiteral("0,1"));
        QCOMPARE(first.chosenNumber, QStringLiteral("0,1"));
        QVERIFY(first.right);
        QCOMPARE(first.reading, QStringLiteral("drawn"));
        QCOMPARE(first.points, 3);
        QCOMPARE(first.skill, QStringLiteral("md.down.1.dd"));
        QCOMPARE(first.mistake, QString());
        // The plain lower-case form of a UUID, without the braces that QUuid::toString adds by
        // default: groups of 8, 4, 4, 4 and 12 hexadecimal digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"))
                    .match(first.answerUuid)
                    .hasMatch());
        QCOMPARE(rows[1].reading, QStringLiteral("other"));
        QVERIFY(rows[1].right);
        QCOMPARE(rows[2].mistake, QStringLiteral("direction"));
        QCOMPARE(rows[2].points, 0);  // a wrong answer earns nothing, whatever was passed
        QCOMPARE(rows[3].mistake, QStringLiteral("other"));
        QCOMPARE(rows[3].chosenOperation, QStringLiteral("?"));
        QCOMPARE(rows[4].child, QStringLiteral("Pim"));
        QCOMPARE(rows[5].child, QStringLiteral("Lotte"));
        // A set drops duplicates, so equal sizes mean that no two answers share an id.
        QSet<QString> ids;
        for (const HistoryRow& row : rows) ids.insert(row.answerUuid);
        QCOMPARE(ids.size(), rows.size());

        RawSqlite raw(database.path());
        QCOMPARE(raw.value("SELECT count(*) FROM child").toInt(), 2);
        // The answer given as " pim " came with the uuid of the first series, so it joins that
        // series and does not add a third.
        QCOMPARE(raw.value("SELECT count(*) FROM series").toInt(), 2);
        QCOMPARE(raw.value("SELECT DISTINCT day FROM answer").toString(),
                 shown.date().toString(Qt::ISODate));
        // WAL mode and user_version are stored in the file, so another connection can read them.
        // The synchronous and foreign_keys settings belong to a connection, which is why they are
        // asked of the game's own one below.
        QCOMPARE(raw.value("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(raw.value("PRAGMA user_version").toInt(), HistorySchema::Version);
        // The settings that make a commit durable belong to the game's own connection.
        const QSqlDatabase game = database.connection();
        QSqlQuery pragma(game);
        QVERIFY(pragma.exec("PRAGMA synchronous") && pragma.next());
        QCOMPARE(pragma.value(0).toInt(), 2);  // FULL
        QVERIFY(pragma.exec("PRAGMA foreign_keys") && pragma.next());
        QCOMPARE(pragma.value(0).toInt(), 1);
    }

    // An older file is brought up to date: its rows stay, with ids, skills and mistakes added.
    void migrateFromVersion1() {
        QTemporaryDir dir;
        {
            // The block closes this connection before HistoryDatabase opens the file, so the
            // migration finds no other user of it.
            RawSqlite old(dir.filePath(File));
            QVERIFY(old.exec(Version1));
            // The UNIQUE of version 1 compares names exactly, so 'Pim' and 'pim ' could exist side
            // by side. The migration has to join them into one child and move series 2 over to it.
            QVERIFY(old.exec({
                "INSERT INTO child VALUES (1, 'Pim'), (2, 'pim '), (3, 'Lotte')",
                "INSERT INTO series VALUES (1, 1, '2024-03-01T10:00:00.000+01:00', 3, 10), "
                "(2, 2, '2024-03-02T10:00:00.000+01:00', 3, 10), "
                "(3, 3, '2024-03-02T11:00:00.000+01:00', 1, 20)",
                "INSERT INTO answer VALUES "
                "(1, 1, '2024-03-01T10:00:05.250+01:00', 3100, '45,6', '4,56', 'x', '0,1', "
                "':', '10', 1, 3), "
                "(2, 2, '2024-03-02T10:00:04.000+01:00', 900, '7000', '7', ':', '1000', 'x', "
                "'1000', 0, 0), "
                "(3, 3, '2024-03-02T11:00:09.000+01:00', 1500, '68', '58', '-', '10', '-', '10', "
                "1, 1)",
            }));
        }
        TestClock clock;
        HistoryDatabase database(dir.path(), clock);
        QVERIFY2(database.open(), qPrintable(database.lastError()));
        QVERIFY(database.movedAside().isEmpty());
        HistoryStore store(database);
        const QList<HistoryRow> rows = store.answersAfter(0, 10);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].child, QStringLiteral("Pim"));
        QCOMPARE(rows[1].child, QStringLiteral("Pim"));  // one child, whatever the case
        // QDateTime compares moments in time, so this checks that the 250 milliseconds and the
        // meaning of the +01:00 offset survive, not how the text is written.
        QCOMPARE(rows[0].shownAt,
                 QDateTime::fromString("2024-03-01T10:00:05.250+01:00", Qt::ISODateWithMs));
        QCOMPARE(rows[0].takenMs, 3100);
        QCOMPARE(rows[0].skill, QStringLiteral("md.down.1.dd"));
        // The old row holds no reading. It must be worked out from 45,6 x 0,1 answered with ":
        // 10", which is right without being the drawn pair.
        QCOMPARE(rows[0].reading, QStringLiteral("other"));
        QCOMPARE(rows[0].points, 3);
        QCOMPARE(rows[1].mistake, QStringLiteral("direction"));
        QVERIFY(!rows[1].right);
        QCOMPARE(rows[2].skill, QStringLiteral("as.down.1.ww"));
        QCOMPARE(rows[2].mode, 1);
        QCOMPARE(rows[2].length, 20);
        QVERIFY(rows[0].answerUuid != rows[1].answerUuid);
        QVERIFY(!rows[0].seriesUuid.isEmpty());

        // New answers go on in the migrated file.
        QVERIFY(store.recordAnswer(series(QStringLiteral("PIM"), clock.now()),
                                   answer("37 x 100 = 3700", "x 100", 1, clock.now())));
        RawSqlite raw(database.path());
        QCOMPARE(raw.value("PRAGMA user_version").toInt(), HistorySchema::Version);
        // Three old children became two, and "PIM" just now found the existing one. The three old
        // answers and the new one make four.
        QCOMPARE(raw.value("SELECT count(*) FROM child").toInt(), 2);
        QCOMPARE(raw.value("SELECT count(*) FROM answer").toInt(), 4);
        QCOMPARE(raw.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QVERIFY(raw.rows("PRAGMA foreign_key_check").isEmpty());
        // No table, index or other object named after the old version may be left once the
        // migration is done.
        QVERIFY(raw.rows("SELECT name FROM sqlite_master WHERE name LIKE 'v1_%'").isEmpty());
    }

    // A file that is no history, or no longer a whole one, is put aside with its name and the
    // time, and a new history started; the player hears of it once.
    void damagedMovedAside_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("someone else's database") << "foreign";
    }
    void damagedMovedAside() {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        // The fixed time reappears in the name of the file put aside: 6 May 2024, 14:03:22 becomes
        // "20240506-140322".
        TestClock clock(QDateTime(QDate(2024, 5, 6), QTime(14, 3, 22)));
        const QString file = dir.filePath(File);
        if (damage == "garbage") {
            // Without SQLite's header text at the start, these bytes are not recognised as a
            // database at all. The other case is a sound database whose tables are not those of a
            // history.
            writeAll(file, QByteArray(8192, 'k'));
        } else {
            RawSqlite other(file);
            QVERIFY(other.exec({"CREATE TABLE recipes (name TEXT)"}));
        }
        // Taken before the open, to show that the file put aside is the same to the byte.
        const QByteArray damaged = readAll(file);

        HistoryDatabase database(dir.path(), clock);
        QVERIFY2(database.open(), qPrintable(database.lastError()));
        QCOMPARE(database.movedAside(), file + ".damaged-20240506-140322");
        QCOMPARE(readAll(database.movedAside()), damaged);
        HistoryStore store(database);
        QCOMPARE(store.answersAfter(0, 10).size(), 0);
        QVERIFY(store.recordAnswer(series("Pim", clock.now()),
                                   answer("37 x 100 = 3700", "x 100", 1, clock.now())));
        QCOMPARE(database.takeNotice(), HistoryDatabase::DamagedText);
        QCOMPARE(database.takeNotice(), std::nullopt);

        // Damaged twice in one second: the second keeps its own name.
        database.close();
        // The clock has not moved, so the name for this second damaged file is already taken and
        // gets "-2" added. The earlier one is not overwritten.
        writeAll(file, QByteArray(4096, 'x'));
        QVERIFY(database.open());
        QCOMPARE(database.movedAside(), file + ".damaged-20240506-140322-2");
        QCOMPARE(database.takeNotice(), std::nullopt);  // told once per run
    }

    // One page written over: every row still readable goes into the new file with its id, the
    // school sync's marks with them, before the damaged file is set aside; the unsent answers
    // are still unsent there, and new ones get ids above every old one.
    void damagedPageSalvaged_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("everyRow");
        QTest::newRow("an index's leaf") << "answer_child_day"
                                         << "leaf" << true;
        QTest::newRow("an index's root") << "answer_child_day"
                                         << "internal" << true;
        QTest::newRow("a page of answers") << "answer"
                                           << "leaf" << false;
    }
    void damagedPageSalvaged() {
        QFETCH(QString, table);
        QFETCH(QString, page);
        QFETCH(bool, everyRow);
        // Enough rows for the index to have an internal page above its leaves, and for the answers
        // to fill many pages, so that losing one leaves over nine tenths. With 4000 marked as
        // sent, 1000 are unsent.
        constexpr int Answers = 5000;
        constexpr qint64 Sent = 4000;
        const QString server = QStringLiteral("school.example/kwaffels");
        QTemporaryDir dir;
        TestClock clock(QDateTime(QDate(2024, 5, 6), QTime(14, 3, 22)));
        const QString file = dir.filePath(File);
        {
            // The block ends the connection before the file is damaged. When the last connection
            // closes, SQLite moves the log into the main file, so the bytes changed below are the
            // ones that count.
            HistoryDatabase database(dir.path(), clock);
            QVERIFY(database.open());
            HistoryStore store(database);
            QList<HistoryRow> rows;
            for (int i = 0; i < Answers; ++i) {
                HistoryRow row;
                row.answerUuid = HistoryStore::newSeriesId();
                // Odd rows belong to Pim, so the last one, i = 4999, does too; the check after the
                // salvage uses this.
                row.child = i % 2 ? QStringLiteral("Pim") : QStringLiteral("Noor");
                // Twenty rows in a row share an id, which gives 250 series. For i = 4999, 4999 /
                // 20 = 249 is padded to "000000000249".
                row.seriesUuid =
                    QStringLiteral("00000000-0000-0000-0000-%1").arg(i / 20, 12, 10, QChar(u'0'));
                row.seriesStartedAt = clock.now();
                row.length = 20;
                row.shownAt = clock.now().addSecs(i);
                // Ties a row to its place: row i is stored under id i + 1, so id 5000 must come
                // back with takenMs 4999.
                row.takenMs = i;
                row.firstNumber = QStringLiteral("45,6");
                row.result = QStringLiteral("4,56");
                row.drawnOperation = row.chosenOperation = QStringLiteral("x");
                row.drawnNumber = row.chosenNumber = QStringLiteral("0,1");
                row.right = true;
                row.points = 1;
                rows << row;
            }
            QVERIFY(store.importRows(rows));
            QVERIFY(store.setSyncMark(server, Sent));
        }
        qint64 pageNumber = 0;
        int pageSize = 0;
        {
            RawSqlite raw(file);
            pageSize = raw.value("PRAGMA page_size").toInt();
            // dbstat is a virtual table of SQLite with an entry for each page, naming the table or
            // index it belongs to and its kind. It exists only if SQLite was built with it.
            const QList<QVariantList> pages = raw.rows(
                "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? "
                "ORDER BY pageno",
                {table, page});
            QVERIFY(!pages.isEmpty());
            // The middle page of the list, so that for the answers neither the first nor the last
            // rows are hit. With a single page the index is 0.
            pageNumber = pages[pages.size() / 2].value(0).toLongLong();
            // Page 1 holds the file header and the schema. Overwriting it would test an
            // unrecognisable file instead of one bad page.
            QVERIFY(pageNumber > 1);
        }
        QByteArray bytes = readAll(file);
        // Pages count from 1, so with 4096 bytes to a page, page 5 covers bytes 16384 to 20479. A
        // page starts at a multiple of 256, so its first byte becomes 0, which is no valid b-tree
        // page type.
        for (qint64 i = (pageNumber - 1) * pageSize; i < pageNumber * pageSize; ++i)
            bytes[i] = char(i * 7);
        writeAll(file, bytes);

        HistoryDatabase database(dir.path(), clock);
        QVERIFY2(database.open(), qPrintable(database.lastError()));
        QCOMPARE(database.movedAside(), file + ".damaged-20240506-140322");
        QCOMPARE(readAll(database.movedAside()), bytes);
        // An index only repeats what the table holds, so losing one of its pages costs no answers.
        // A lost page of the table takes its own rows with it, hence more than 4500 but fewer than
        // 5000.
        if (everyRow)
            QCOMPARE(database.salvaged(), Answers);
        else
            QVERIFY2(database.salvaged() > Answers * 9 / 10 && database.salvaged() < Answers,
                     qPrintable(QString::number(database.salvaged())));
        QCOMPARE(database.takeNotice(), HistoryDatabase::salvagedText(database.salvaged()));

        HistoryStore store(database);
        QCOMPARE(store.syncMark(server), Sent);
        const QList<HistoryRow> unsent = store.answersAfter(Sent, Answers);
        // With an index damaged, exactly 5000 - 4000 = 1000 answers are unsent. With a page of
        // answers lost the number is not fixed, so the count is compared with itself and the
        // checks below do the work.
        QCOMPARE(unsent.size(), everyRow ? Answers - Sent : unsent.size());
        QVERIFY(!unsent.isEmpty());
        QCOMPARE(unsent.last().id, Answers);
        QCOMPARE(unsent.last().takenMs, Answers - 1);
        QCOMPARE(unsent.last().child, QStringLiteral("Pim"));
        QVERIFY(store.recordAnswer(series("Pim", clock.now()),
                                   answer("37 x 100 = 3700", "x 100", 1, clock.now())));
        // Only the answer just recorded lies above id 5000. An id reused from below would fall
        // under a server's mark and not be sent.
        QCOMPARE(store.answersAfter(Answers, 10).size(), 1);
        database.close();
        RawSqlite raw(file);
        QCOMPARE(raw.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QVERIFY(raw.rows("PRAGMA foreign_key_check").isEmpty());
        QCOMPARE(raw.value("SELECT count(*) FROM child").toInt(), 2);
    }

    // A file from a newer Kwaffels is not touched: no writes, nothing moved.
    void newerVersionLeftAlone() {
        QTemporaryDir dir;
        {
            RawSqlite newer(dir.filePath(File));
            // 99 stands for a schema version above the one this program knows.
            QVERIFY(newer.exec({"CREATE TABLE later (x)", "PRAGMA user_version=99"}));
        }
        const QByteArray before = readAll(dir.filePath(File));
        TestClock clock;
        HistoryDatabase database(dir.path(), clock);
        QVERIFY(!database.open());
        QCOMPARE(database.status(), HistoryDatabase::Status::Unavailable);
        // The messages are in Dutch; "nieuwere" means "newer".
        QVERIFY(database.lastError().contains("nieuwere"));
        QVERIFY(database.movedAside().isEmpty());
        // A store on a database that did not open must answer with false, so callers need no check
        // of their own first.
        QVERIFY(!HistoryStore(database).recordAnswer(
            series("Pim", clock.now()), answer("37 x 100 = 3700", "x 100", 1, clock.now())));
        database.close();
        QCOMPARE(readAll(dir.filePath(File)), before);
        QCOMPARE(database.takeNotice(), HistoryDatabase::UnsavedText);
    }

    // Where the user may not write, the history is unavailable and says so once; nothing
    // fails harder than a false.
    void readOnlyFolder_data() {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("no history yet") << false;
        QTest::newRow("an existing history") << true;
    }
    void readOnlyFolder() {
        QFETCH(bool, withFile);
        QTemporaryDir dir;
        TestClock clock;
        const QString folder = dir.filePath("Kwaffels");
        QDir().mkpath(folder);
        if (withFile) fillHistory(folder, clock, 3);
        // Reading and entering for everyone, writing for no one. On a folder the execute right is
        // what lets a user reach the files inside.
        const auto open = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
        // QTemporaryDir makes its folder for the owner alone, so an ordinary user could not even
        // reach the folder below it. The owner keeps the right to write here; only the inner
        // folder loses it.
        QFile::setPermissions(dir.path(), open | QFile::WriteOwner);
        QFile::setPermissions(folder, open);
        // These start at the values the checks reject, so a result that was not filled in inside
        // the block cannot pass.
        bool opened = true;
        bool written = true;
        std::optional<QString> notice;
        {
            Unprivileged user;
            if (!user.ok()) QSKIP("cannot run as an ordinary user");
            HistoryDatabase database(folder, clock);
            opened = database.open();
            written = HistoryStore(database).recordAnswer(
                series("Pim", clock.now()), answer("37 x 100 = 3700", "x 100", 1, clock.now()));
            notice = database.takeNotice();
            QVERIFY(!database.takeNotice());
        }
        // Gives the owner the right to write back before the checks below, which may end the test
        // early. Without it QTemporaryDir could not empty the folder.
        QFile::setPermissions(folder, open | QFile::WriteOwner);
        QVERIFY(!opened);
        QVERIFY(!written);
        QCOMPARE(notice, HistoryDatabase::UnsavedText);
        // Counts files to show that a failed open leaves nothing beside the history: one file if
        // there was a history, none otherwise.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), withFile ? 1 : 0);
    }

    // A link in place of the history or its log is never followed, and left as it is.
    void linksRefused_data() {
        QTest::addColumn<QString>("linked");
        QTest::newRow("the history") << File;
        QTest::newRow("its log") << File + "-wal";
        QTest::newRow("its index") << File + "-shm";
        QTest::newRow("a dangling link") << File + "-journal";
    }
    void linksRefused() {
        QFETCH(QString, linked);
        QTemporaryDir dir;
        const QString target = dir.filePath("elsewhere");
        // For "-journal" the target is not created, so that link points at nothing. A refusal
        // therefore cannot depend on the target existing.
        if (!linked.endsWith("-journal")) writeAll(target, "precious");
        QVERIFY(QFile::link(target, dir.filePath(linked)));
        TestClock clock;
        HistoryDatabase database(dir.path(), clock);
        QVERIFY(!database.open());
        QVERIFY(database.lastError().contains("symbolische koppeling"));
        // isSymLink looks at the link itself, while exists follows it to its target. The last
        // check below therefore allows the history's name to exist only when it is itself the
        // link; for the side files no history may have been created.
        QVERIFY(QFileInfo(dir.filePath(linked)).isSymLink());
        if (!linked.endsWith("-journal")) QCOMPARE(readAll(target), QByteArray("precious"));
        QVERIFY(!QFileInfo::exists(dir.filePath(File)) || linked == File);
    }

    // One child forgotten: every row of it gone, and its name nowhere in the files.
    void deleteChild() {
        QTemporaryDir dir;
        TestClock clock;
        HistoryDatabase database(dir.path(), clock);
        QVERIFY(database.open());
        HistoryStore store(database);
        // The ë matters: SQLite's own case folding covers only ASCII, yet the name is given in
        // capitals when the child is deleted and must still be found.
        const QString secret = QStringLiteral("Zoë-Kwaffelkind");
        for (const QString& name : {secret, QStringLiteral("Lotte")}) {
            const auto s = series(name, clock.now());
            for (int i = 0; i < 50; ++i)
                QVERIFY(store.recordAnswer(s, answer("45,6 x 0,1 = 4,56", "x 10", 0, clock.now())));
            // Both children save the same skill, so its rating is shared. Deleting one child
            // removes that child's rating but must leave the skill's 100 answers.
            QVERIFY(store.saveRatings(name, {0.5, 50}, "md.down.1.dd", {0.2, 100}));
        }
        QVERIFY(store.deleteChild(secret.toUpper()));
        RawSqlite raw(database.path());
        // group_concat joins the names that are left, so the result is "Lotte" alone only if no
        // other child remains.
        QCOMPARE(raw.value("SELECT group_concat(name) FROM child").toString(), "Lotte");
        QCOMPARE(raw.value("SELECT count(*) FROM series").toInt(), 1);
        QCOMPARE(raw.value("SELECT count(*) FROM answer").toInt(), 50);
        QCOMPARE(raw.value("SELECT count(*) FROM child_rating").toInt(), 1);
        // A forgotten child is like an unknown one: the optional holds a rating of 0 answers and
        // is not empty.
        QCOMPARE(store.childRating(secret)->answers, 0);
        QCOMPARE(store.skillRating("md.down.1.dd")->answers, 100);
        // The database is still open, so deleted text could remain in the log as well as in the
        // main file. Both are searched for the name as UTF-8 bytes; a missing log reads as empty.
        for (const QString& suffix : {QString(), QStringLiteral("-wal")})
            QVERIFY2(!readAll(database.path() + suffix).contains(secret.toUtf8()),
                     qPrintable(suffix));
    }

    // Saving again replaces the earlier figures instead of adding to them, and a child is found
    // whatever the case of the name. An unknown child or skill starts at zero, while an empty
    // optional means that the history could not be read.
    void ratings() {
        QTemporaryDir dir;
        TestClock clock;
        HistoryDatabase database(dir.path(), clock);
        QVERIFY(database.open());
        HistoryStore store(database);
        QCOMPARE(store.childRating("Pim")->answers, 0);
        QCOMPARE(store.skillRating("md.up.1.ww")->value, 0.0);
        QVERIFY(store.saveRatings("Pim", {1.25, 7}, "md.up.1.ww", {-0.5, 30}));
        QVERIFY(store.saveRatings("pim", {1.5, 8}, "md.up.1.ww", {-0.25, 31}));
        QCOMPARE(store.childRating("PIM")->value, 1.5);
        QCOMPARE(store.childRating("Pim")->answers, 8);
        QCOMPARE(store.skillRating("md.up.1.ww")->value, -0.25);
        QCOMPARE(store.skillRating("md.up.1.ww")->answers, 31);
        database.close();
        QVERIFY(!store.childRating("Pim"));  // no history, no figure
    }

    // The school sync: batches in the order of the answers, and a mark per server of how far
    // it has them.
    void syncInBatches() {
        QTemporaryDir dir;
        TestClock clock;
        HistoryDatabase database(dir.path(), clock);
        QVERIFY(database.open());
        HistoryStore store(database);
        const auto s = series("Pim", clock.now());
        // The loop number goes in as the time taken, so the batches can be checked by it: the
        // first ends at 2 and the next begins at 3.
        for (int i = 0; i < 5; ++i)
            QVERIFY(store.recordAnswer(s, answer("37 x 100 = 3700", "x 100", 1, clock.now(), i)));
        const QString server = QStringLiteral("school.example/kwaffels");
        // A server not seen before has mark 0, which lies below the first id, so its first batch
        // starts at the oldest answer.
        QCOMPARE(store.syncMark(server), 0);
        // Five answers in batches of three come as three, two and none. The mark moves to the last
        // id of a batch, and answersAfter leaves that id out, so no answer is sent twice.
        QList<HistoryRow> batch = store.answersAfter(*store.syncMark(server), 3);
        QCOMPARE(batch.size(), 3);
        QCOMPARE(batch[2].takenMs, 2);
        QVERIFY(batch[0].id < batch[1].id && batch[1].id < batch[2].id);
        QVERIFY(store.setSyncMark(server, batch.last().id));
        batch = store.answersAfter(*store.syncMark(server), 3);
        QCOMPARE(batch.size(), 2);
        QCOMPARE(batch[0].takenMs, 3);
        QVERIFY(store.setSyncMark(server, batch.last().id));
        QVERIFY(store.answersAfter(*store.syncMark(server), 3).isEmpty());
        QCOMPARE(store.syncMark(QStringLiteral("other.example/db")), 0);  // each its own mark
        database.close();
        // Empty and not 0: a closed history must not look like a server that has received nothing
        // yet.
        QVERIFY(!store.syncMark(server));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc file is included below because the
// Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "test_historystore.moc"
