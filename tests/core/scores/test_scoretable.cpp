/*
 * Checks a ten-row table of names, scores and levels: where a new score lands, the text it is
 * written as and read from, and the lines shown or spoken for a row. Small helpers turn lists of
 * scores into tables and pass tables through memory buffers, so the format is tested without a
 * disk. The tests of files and permissions work in a temporary test folder instead. Slots ending
 * in _data supply the cases for the slot of the same name without that ending. The tests share no
 * changing state, so their order does not matter.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/scores/scoretable.h"
#include "support/testfolder.h"
#include "support/unprivileged.h"

namespace {

using Scores = QList<double>;

// Table rows count from 1 and the list from 0, hence the r - 1. Rows past the end of a short list
// stay as the constructor made them, which the insert cases expect to score 0. The numbered names
// let a test tell which old row ended up where.
ScoreTable tableOf(const Scores& scores) {
    ScoreTable t;
    for (int r = 1; r <= scores.size(); ++r)
        t.setRow(r, {QStringLiteral("rij %1").arg(r), scores[r - 1], 1});
    return t;
}

// Gives ten values even for a table built from fewer, so expected lists have to be spelled out to
// ten, zeros included.
Scores scoresOf(const ScoreTable& t) {
    Scores s;
    for (int r = 1; r <= ScoreTable::Rows; ++r) s << t.ScoreValues[r];
    return s;
}

// The result of the write is dropped here: a failed write shows up as wrong bytes in the caller's
// comparison.
QByteArray bytesOf(const ScoreTable& t) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    t.write(buffer);
    return buffer.data();
}

// Returns the number of records read. Rows beyond that number keep what t held before the call, so
// what the caller put in t is part of the test.
int readBytes(ScoreTable& t, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return t.read(buffer);
}

// Relative to the test folder. It has to name the same file as ScoreTable::filePath, since tests
// write through one and check through the other.
const QString DataFile = QStringLiteral("Data/scores1.dat");

}  // namespace

// Qt Test finds the private slots by name and runs a test once per row of its _data slot. The
// column names and types there must match those in QFETCH and QTEST, which are looked up while the
// test runs.
class TestScoreTable : public QObject {
    Q_OBJECT
private slots:
    // InsertScore's strict comparisons: equal scores go below, equal to row 10 stays out.
    void insert_data() {
        QTest::addColumn<Scores>("before");
        QTest::addColumn<double>("score");
        // The row the new score gets, counted from 1; 0 means that it did not get in.
        QTest::addColumn<int>("row");
        QTest::addColumn<Scores>("after");
        // The two 15s stand in rows 4 and 5, so another 15 takes row 6, the old rows 6 to 9 move
        // down and the 1 in row 10 drops off.
        const Scores full{30, 25, 20, 15, 15, 10, 8, 5, 3, 1};
        QTest::newRow("15 below both 15s")
            << full << 15.0 << 6 << Scores{30, 25, 20, 15, 15, 15, 10, 8, 5, 3};
        QTest::newRow("equal to row 10 stays out") << full << 1.0 << 0 << full;
        QTest::newRow("above all")
            << full << 31.0 << 1 << Scores{31, 30, 25, 20, 15, 15, 10, 8, 5, 3};
        QTest::newRow("just above row 10")
            << full << 2.0 << 10 << Scores{30, 25, 20, 15, 15, 10, 8, 5, 3, 2};
        QTest::newRow("first right answer in an empty table")
            << Scores{} << 1.0 << 1 << Scores{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("then a wrong answer: same score again, below")
            << Scores{1} << 1.0 << 2 << Scores{1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        // Row 10 is an unused row with score 0, and 0 is not greater than 0, so the score is
        // refused although nine rows are empty.
        QTest::newRow("0 never enters a table ending in 0")
            << Scores{5} << 0.0 << 0 << Scores{5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void insert() {
        QFETCH(Scores, before);
        QFETCH(double, score);
        ScoreTable t = tableOf(before);
        // Insertion shifts rows inside t, so the old order must be copied first to have something
        // to compare with.
        const ScoreTable old = t;
        QTEST(t.insert({QStringLiteral("nieuw"), score, 3}), "row");
        QTEST(scoresOf(t), "after");
        QFETCH(int, row);
        for (int r = 1; r <= ScoreTable::Rows; ++r) {
            if (r == row) {
                QCOMPARE(t.ScoreNames[r], QStringLiteral("nieuw"));
                QCOMPARE(t.ScoreLevels[r], 3.0);
            } else {
                // Every other row is an old row, moved down by one below the new one.
                const int from = row && r > row ? r - 1 : r;
                // With the new score in row 6, row 8 must hold the name "rij 7". With row 0
                // nothing shifts, so a refused score must leave all ten names in place.
                QCOMPARE(t.ScoreNames[r], old.ScoreNames[from]);
            }
        }
    }

    void writeFormat() {
        ScoreTable t;
        t.setRow(1, {QStringLiteral("vriendje"), 12, 2});
        // The comma must stay inside the quotes, or a reader would take the rest of the name for
        // the score.
        t.setRow(2, {QStringLiteral("de Vries, Jan"), 7, 3});
        t.setRow(3, {QStringLiteral("Noor"), 6, 4});  // op maat: a level like the others
        QByteArray expected = "\"vriendje\",12,2\r\n\"de Vries, Jan\",7,3\r\n\"Noor\",6,4\r\n";
        // Unused rows are written too, as an empty name and two zeros, so the file has ten records
        // however few scores there are.
        for (int r = 4; r <= 10; ++r) expected += "\"\",0,0\r\n";
        QCOMPARE(bytesOf(t), expected);
    }

    // Names written and read back through a buffer.
    void roundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("plain") << "vriendje"
                               << "vriendje";
        QTest::newRow("comma") << "de Vries, Jan"
                               << "de Vries, Jan";
        QTest::newRow("20 characters") << "Maximiliaan-Theodoor"
                                       << "Maximiliaan-Theodoor";
        QTest::newRow("non-ASCII")
            << QString::fromUtf8("Zoë Çelik €") << QString::fromUtf8("Zoë Çelik €");
        QTest::newRow("empty") << ""
                               << "";
        // A double quote marks the end of the name in the file, so one inside the name is replaced
        // when writing.
        QTest::newRow("double quote becomes single") << "Piet \"de Snelle\""
                                                     << "Piet 'de Snelle'";
        // Replacement goes character by character: the carriage return and line feed give two
        // blanks, the tab gives one.
        QTest::newRow("line breaks become blanks") << "Piet\r\nJan\tKees"
                                                   << "Piet  Jan Kees";
    }
    void roundTrip() {
        QFETCH(QString, name);
        ScoreTable t = tableOf({30, 25, 20, 15, 15, 10, 8, 5, 3, 1});
        // Row 4 lies between filled rows, so a name that broke its record would also show in rows
        // 3 and 5. Its score of 15 is the one tableOf gave it.
        t.setRow(4, {name, 15, 3});
        const QByteArray bytes = bytesOf(t);
        // A line break let through from the name would make this 11.
        QCOMPARE(bytes.count("\r\n"), 10);
        ScoreTable back;
        QCOMPARE(readBytes(back, bytes), 10);
        QTEST(back.ScoreNames[4], "readBack");
        QCOMPARE(back.ScoreValues[4], 15.0);
        QCOMPARE(back.ScoreLevels[4], 3.0);
        for (int r : {3, 5}) QCOMPARE(back.ScoreNames[r], t.ScoreNames[r]);
        QCOMPARE(scoresOf(back), scoresOf(t));
        QCOMPARE(t.ScoreNames[4], name);  // the table itself keeps the name as typed
    }

    // The reading rule, one record per line.
    void readRecords_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Counts the records in the whole input, while name, score and level describe row 1 alone.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("level");
        QTest::newRow("plain") << QByteArray("\"Lotte\",16,2\r\n") << 1 << "Lotte" << 16.0 << 2.0;
        QTest::newRow("op maat") << QByteArray("\"Noor\",21,4\r\n") << 1 << "Noor" << 21.0 << 4.0;
        QTest::newRow("blanks before fields")
            << QByteArray("  \"Lotte\",  16,\t2\r\n") << 1 << "Lotte" << 16.0 << 2.0;
        QTest::newRow("unquoted name") << QByteArray("Daan,12,2\r\n") << 1 << "Daan" << 12.0 << 2.0;
        QTest::newRow("quoted comma")
            << QByteArray("\"a, b\",3,1\r\n") << 1 << "a, b" << 3.0 << 1.0;
        QTest::newRow("LF only") << QByteArray("\"Sem\",8,1\n") << 1 << "Sem" << 8.0 << 1.0;
        QTest::newRow("no line end at all")
            << QByteArray("\"Sem\",8,1") << 1 << "Sem" << 8.0 << 1.0;
        QTest::newRow("decimal point") << QByteArray("\"x\",12.5,2\r\n") << 1 << "x" << 12.5 << 2.0;
        QTest::newRow("no number gives 0")
            << QByteArray("\"x\",abc,\r\n") << 1 << "x" << 0.0 << 0.0;
        // Reading a number stops at the first character that does not fit, so 7pt gives 7. The
        // fourth field is ignored.
        QTest::newRow("leading number counts")
            << QByteArray("\"x\",7pt,2,9\r\n") << 1 << "x" << 7.0 << 2.0;
        QTest::newRow("cut short after score") << QByteArray("\"x\",5") << 1 << "x" << 5.0 << 0.0;
        QTest::newRow("cut short after name") << QByteArray("\"x\"") << 1 << "x" << 0.0 << 0.0;
        // Without a closing quote the commas no longer separate, so the rest of the line becomes
        // the name and both numbers are 0.
        QTest::newRow("quote never closed")
            << QByteArray("\"Fien,6,1") << 1 << "Fien,6,1" << 0.0 << 0.0;
        // The byte eb followed by a blank is not valid UTF-8, so the text is taken as
        // Windows-1252, where 80 is the euro sign.
        QTest::newRow("Windows-1252") << QByteArray("\"Zo\xeb \x80\",4,1\r\n") << 1
                                      << QString::fromUtf8("Zoë €") << 4.0 << 1.0;
        QTest::newRow("UTF-8") << QByteArray("\"Zo\xc3\xab\",4,1\r\n") << 1
                               << QString::fromUtf8("Zoë") << 4.0 << 1.0;
        // The encoding is chosen for the contents as a whole: the lone c3 in the second record
        // makes the two bytes of the ë in the first one read as two characters.
        QTest::newRow("UTF-8 cut short at the end is Windows-1252")
            << QByteArray("\"Zo\xc3\xab\",4,1\r\nx\xc3") << 2 << QString::fromUtf8("ZoÃ«") << 4.0
            << 1.0;
        // No record is read, so row 1 still has the values the test put there.
        QTest::newRow("empty file") << QByteArray() << 0 << "oud" << 99.0 << 9.0;
    }
    void readRecords() {
        QFETCH(QByteArray, bytes);
        ScoreTable t;
        // Old values that differ from 0 show whether a missing field is really set: after a record
        // cut short behind the score, the level must be 0 and not still 9.
        for (int r = 1; r <= 10; ++r) t.setRow(r, {QStringLiteral("oud"), 99, 9});
        QTEST(readBytes(t, bytes), "count");
        QTEST(t.ScoreNames[1], "name");
        QTEST(t.ScoreValues[1], "score");
        QTEST(t.ScoreLevels[1], "level");
    }

    // Rows the file does not reach keep what they held; rows after the tenth are ignored.
    void rowsReached() {
        ScoreTable t;
        for (int r = 1; r <= 10; ++r) t.setRow(r, {QStringLiteral("oud"), 99, 9});
        QCOMPARE(readBytes(t, "\"a\",3,1\r\n\"b\",2,1\r\n"), 2);
        QCOMPARE(t.ScoreNames[2], QStringLiteral("b"));
        QCOMPARE(t.ScoreNames[3], QStringLiteral("oud"));

        QByteArray eleven;
        for (int i = 1; i <= 11; ++i)
            eleven += QStringLiteral("\"n%1\",%2,1\r\n").arg(i).arg(20 - i).toUtf8();
        // Record i scores 20 - i, so the tenth has 10 and the eleventh 9. Finding n10 with 10 in
        // the last row shows that the eleventh did not overwrite it.
        QCOMPARE(readBytes(t, eleven), 10);
        QCOMPARE(t.ScoreNames[10], QStringLiteral("n10"));
        QCOMPARE(t.ScoreValues[10], 10.0);
    }

    // Damaged contents give a table of ten rows and no crash.
    void damagedContents() {
        QByteArray garbage;
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator generator(5);
        for (int i = 0; i < 4096; ++i) garbage += char(generator.bounded(256));
        // Makes sure that there is a zero byte among them, whatever the generator gave.
        garbage[17] = '\0';
        ScoreTable t;
        // How many records such bytes make depends on the line feeds among them, so just the upper
        // bound is checked. Whatever names came out must then still write as ten whole records.
        QVERIFY(readBytes(t, garbage) <= 10);
        const QByteArray written = bytesOf(t);
        QCOMPARE(written.count("\r\n"), 10);
        ScoreTable back;
        QCOMPARE(readBytes(back, written), 10);

        // One megabyte without a comma or line end is a single record: its name is cut to the
        // limit and its score is 0.
        const QByteArray longLine(1024 * 1024, 'x');
        ScoreTable big;
        QCOMPARE(readBytes(big, longLine), 1);
        QCOMPARE(big.ScoreNames[1], QString(ScoreTable::MaxNameLength, u'x'));
        QCOMPARE(big.ScoreValues[1], 0.0);
        QCOMPARE(bytesOf(big).count("\r\n"), 10);
    }

    // Names are cut to MaxNameLength units in the file, never inside a character, both when
    // read and when written; the table in memory keeps a typed name whole.
    void longNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        // One unit below the limit of 255, so that a character of two units added to it straddles
        // the cut.
        const QString a254(254, u'a');
        QTest::newRow("exactly the limit") << QString(255, u'n') << QString(255, u'n');
        QTest::newRow("one over") << QString(256, u'n') << QString(255, u'n');
        QTest::newRow("ten megabytes") << QString(10 << 20, u'n') << QString(255, u'n');
        // A cut at 255 units would keep the first half of the emoji's surrogate pair, so the whole
        // emoji goes and 254 units remain.
        QTest::newRow("emoji not split") << a254 + u"\U0001F600"_qs << a254;
        // Cutting at 255 would leave a bare e, which is another letter, so the e goes together
        // with its accent.
        QTest::newRow("accent stays with its letter") << a254 + u"e\u0301"_qs << a254;
        // Here 253 and 2 units make exactly 255, so nothing is cut.
        QTest::newRow("emoji that fits")
            << a254.left(253) + u"\U0001F600"_qs << a254.left(253) + u"\U0001F600"_qs;
    }
    void longNames() {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        ScoreTable t = tableOf({30, 25, 20});
        t.setRow(2, {name, 25, 2});
        const QByteArray written = bytesOf(t);
        QCOMPARE(t.ScoreNames[2], name);
        // Looks for the closing quote and both numbers as well: the cut must shorten the name and
        // leave the rest of the record whole.
        QVERIFY(written.contains("\"" + kept.toUtf8() + "\",25,2\r\n"));
        ScoreTable back;
        QCOMPARE(readBytes(back, written), 10);
        QCOMPARE(back.ScoreNames[2], kept);

        // A hand-made file with the name in full: cut when read, the records after it intact.
        // A line that runs on past what ten full records take is read as endless: the reading
        // stops inside it.
        const QByteArray file = "\"a\",9,1\r\n\"" + name.toUtf8() + "\",8,2\r\nc,7,3\r\n";
        // With ten rows the bound is 40980 bytes. The ten-megabyte name goes over it; the other
        // files are a few hundred bytes long.
        const bool endless = file.size() > ScoreTable::Rows * 4098;
        ScoreTable read;
        // An endless line still counts as a record, so the first two are read and the one named c
        // is never reached.
        QCOMPARE(readBytes(read, file), endless ? 2 : 3);
        QCOMPARE(read.ScoreNames[2], kept);
        if (!endless) {
            QCOMPARE(read.ScoreNames[3], QStringLiteral("c"));
            QCOMPARE(read.ScoreValues[3], 7.0);
        }
        if (name.size() <= 1000) QCOMPARE(read.row(2).score, 8.0);  // within the line's bytes
    }

    // Read scores stay within what writes and reads back as itself, also at the edges.
    void numberRange_data() {
        // The text put in the file, the number it must be read as, and the text that number must
        // be written as.
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("written");
        const double max = ScoreTable::MaxNumber;
        QTest::newRow("largest kept")
            << QByteArray("999999999999999") << max << QByteArray("999999999999999");
        // Larger numbers are brought down to the maximum, which has 15 digits, a length a double
        // holds exactly.
        QTest::newRow("one above")
            << QByteArray("1000000000000000") << max << QByteArray("999999999999999");
        // A 1 with 400 zeros does not fit in a double, whose largest value is about 1.8e308. It
        // must end at the maximum and not as infinity or 0.
        QTest::newRow("beyond a double")
            << "1" + QByteArray(400, '0') << max << QByteArray("999999999999999");
        QTest::newRow("beyond a double, negative")
            << "-1" + QByteArray(400, '0') << -max << QByteArray("-999999999999999");
        QTest::newRow("below a double's smallest")
            << "0." + QByteArray(400, '0') + "1" << 0.0 << QByteArray("0");
        // Has to be written in plain decimals, not with an exponent.
        QTest::newRow("tiny but kept") << QByteArray("0.000001") << 1e-6 << QByteArray("0.000001");
        QTest::newRow("plus sign") << QByteArray("+12") << 12.0 << QByteArray("12");
        QTest::newRow("point alone") << QByteArray(".") << 0.0 << QByteArray("0");
        QTest::newRow("trailing point") << QByteArray("5.") << 5.0 << QByteArray("5");
    }
    void numberRange() {
        QFETCH(QByteArray, field);
        QFETCH(double, value);
        QFETCH(QByteArray, written);
        ScoreTable t;
        // The same text serves as score and as level, so both are held to the same range.
        QCOMPARE(readBytes(t, "\"x\"," + field + "," + field + "\r\n"), 1);
        QCOMPARE(t.ScoreValues[1], value);
        QCOMPARE(t.ScoreLevels[1], value);
        const QByteArray bytes = bytesOf(t);
        QVERIFY2(bytes.startsWith("\"x\"," + written + "," + written + "\r\n"), bytes.left(80));
        ScoreTable back;
        readBytes(back, bytes);
        QCOMPARE(back.ScoreValues[1], value);
        // Writing what was read back gives the same bytes, so a table does not drift when it is
        // loaded and saved again and again.
        QCOMPARE(bytesOf(back), bytes);
    }

    void missingFileIsTenEmptyRows() {
        TestFolder folder(false);
        // Starts with filled rows to show that a missing file clears them, unlike an empty file,
        // which leaves them alone.
        ScoreTable t = tableOf({5, 4, 3});
        QCOMPARE(t.readFile(ScoreTable::filePath(folder.path())), 0);
        for (int r = 1; r <= 10; ++r) {
            QCOMPARE(t.ScoreNames[r], QString());
            QCOMPARE(t.ScoreValues[r], 0.0);
        }
        // The write makes the Data folder and the file.
        t.setRow(1, {QStringLiteral("Noor"), 2, 1});
        QVERIFY(t.writeFile(ScoreTable::filePath(folder.path())));
        QVERIFY(folder.read(DataFile).startsWith("\"Noor\",2,1\r\n\"\",0,0\r\n"));
    }

    // An empty file exists: the rows keep what they held.
    void emptyFileKeepsRows() {
        TestFolder folder(false);
        folder.write(DataFile, QByteArray());
        ScoreTable t = tableOf({5});
        // The result is 0 for a missing file as well; the rows kept are what tells the two cases
        // apart.
        QCOMPARE(t.readFile(ScoreTable::filePath(folder.path())), 0);
        QCOMPARE(t.ScoreValues[1], 5.0);
    }

    void shippedTableReads() {
        TestFolder folder;
        ScoreTable t;
        QCOMPARE(t.readFile(ScoreTable::filePath(folder.path())), 10);
        QCOMPARE(t.ScoreNames[1], QStringLiteral("Kwaffel"));
        // The shipped file must already be in the exact form the writer gives, so that reading and
        // saving it unchanged alters no byte.
        QCOMPARE(bytesOf(t), folder.read(DataFile));
    }

    // A write that cannot happen returns false and leaves nothing half-written behind.
    void failingWrite() {
        TestFolder folder(false);
        // A plain file named Data stops the folder from being made. This also holds for root, whom
        // permissions would not stop.
        folder.write(QStringLiteral("Data"), "a file where the folder should be");
        ScoreTable t = tableOf({5});
        QVERIFY(!t.writeFile(ScoreTable::filePath(folder.path())));
        QCOMPARE(folder.read(QStringLiteral("Data")),
                 QByteArray("a file where the folder should be"));
        QCOMPARE(t.readFile(ScoreTable::filePath(folder.path())), 0);  // unreadable: ten empty rows
        QCOMPARE(t.ScoreValues[1], 0.0);

        // A device open for reading alone refuses the bytes, and write has to pass that on as
        // false.
        QBuffer readOnly;
        readOnly.open(QIODevice::ReadOnly);
        QVERIFY(!t.write(readOnly));
    }

    // A Data folder that takes no new file: the table is left as it was, also where the file
    // itself may be written (a shared install that opened up only the file), since a table
    // written in place can be left cut by a crash or a full disk. Runs as an ordinary user,
    // since root writes anywhere.
    void readOnlyFolder_data() {
        QTest::addColumn<bool>("fileWritable");
        QTest::newRow("file open for writing: never written in place") << true;
        QTest::newRow("file read-only: old table kept") << false;
    }
    void readOnlyFolder() {
        QFETCH(bool, fileWritable);
        TestFolder folder;
        const QByteArray old = folder.read(DataFile);
        const auto everyone = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto enter = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        const auto write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        // Others must be able to enter the outer folder, or the write would fail before it ever
        // reached Data.
        QFile::setPermissions(folder.path(), everyone | enter | QFile::WriteOwner);
        // Without a write bit on Data, no new file can be made in it and none renamed over the
        // table.
        QFile::setPermissions(folder.file(QStringLiteral("Data")), everyone | enter);
        QFile::setPermissions(folder.file(DataFile), fileWritable ? everyone | write : everyone);
        const ScoreTable t = tableOf({50, 40});
        bool written = false;
        {
            // Lives just for this block, so the permissions are put back and the results checked
            // after it is gone.
            Unprivileged user;
            if (!user.ok()) QSKIP("cannot run as an ordinary user");
            written = t.writeFile(ScoreTable::filePath(folder.path()));
        }
        // Comes before the checks, because a failed QVERIFY leaves the slot at once. Until the
        // owner may write in Data again, its files cannot be removed by an ordinary user.
        QFile::setPermissions(folder.file(QStringLiteral("Data")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!written);
        QCOMPARE(folder.read(DataFile), old);
        // The pattern also matches names that continue after scores1.dat, so a temporary or lock
        // file left behind would make the list longer.
        QCOMPARE(QDir(folder.file(QStringLiteral("Data")))
                     .entryList({QStringLiteral("scores1.dat*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("scores1.dat")});
    }

    void formatScoreLine_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("line");
        // A line is three characters of row number, the name filled up to 25, two blanks, the
        // score, four blanks and the level. The 8 letters here leave 17 blanks to fill.
        QTest::newRow("vriendje") << 1 << "vriendje" << 12.0 << 2.0
                                  << "1. vriendje" + QString(17, ' ') + "  12    2";
        QTest::newRow("empty row 10")
            << 10 << "" << 0.0 << 0.0 << "10." + QString(25, ' ') + "  0    0";
        // The second digit takes the place of the blank after the full stop, so names start in the
        // fourth column in row 10 too.
        QTest::newRow("row 10 name follows the full stop")
            << 10 << "Emma" << 2.0 << 1.0 << "10.Emma" + QString(21, ' ') + "  2    1";
        QTest::newRow("25 characters, no filler")
            << 3 << QString(25, 'a') << 7.0 << 3.0 << "3. " + QString(25, 'a') + "  7    3";
        // A name over 25 characters is shown whole, at the cost of the column: the score moves
        // right by the 5 extra characters.
        QTest::newRow("longer name pushes right")
            << 4 << QString(30, 'b') << 150.0 << 3.0 << "4. " + QString(30, 'b') + "  150    3";
        // Padding counts characters as shown, not UTF-16 units.
        QTest::newRow("emoji counts as one")
            << 2 << u"Zo\u00eb \U0001F600"_qs << 9.0 << 1.0
            << u"2. Zo\u00eb \U0001F600"_qs + QString(20, ' ') + "  9    1";
        // Four units but three characters as shown, so 22 blanks follow, not 21.
        QTest::newRow("accent mark counts with its letter")
            << 5 << u"Zoe\u0308"_qs << 4.0 << 2.0
            << u"5. Zoe\u0308"_qs + QString(22, ' ') + "  4    2";
        QTest::newRow("op maat") << 7 << "Noor" << 21.0 << 4.0
                                 << "7. Noor" + QString(21, ' ') + "  21    op maat";
        // Shown with a decimal comma, whereas the file uses a point.
        QTest::newRow("a level not in the game stays a number")
            << 8 << "Noor" << 21.0 << 4.5 << "8. Noor" + QString(21, ' ') + "  21    4,5";
        QTest::newRow("25 emoji, no filler")
            << 6 << QString(u"\U0001F600"_qs).repeated(25) << 3.0 << 1.0
            << "6. " + QString(u"\U0001F600"_qs).repeated(25) + "  3    1";
    }
    void formatScoreLine() {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(double, score);
        QFETCH(double, level);
        const QString line = FormatScoreLine(row, {name, score, level});
        QTEST(line, "line");
        const QString scoreText = QString::number(score);
        // column 31, where every character of the name takes one unit
        const bool oneUnitEach = QString::fromLatin1(name.toLatin1()) == name;
        // Three for the row number, 25 for the name and two blanks put the score at index 30.
        // Names with emoji or a separate accent mark do not survive the trip through Latin-1 and
        // are left out, since their units and columns differ.
        if (name.size() <= 25 && oneUnitEach) QCOMPARE(line.mid(30, scoreText.size()), scoreText);
    }

    // What a screen reader says for a row: no padding, the numbers with their meaning.
    void spokenScoreLine_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("points") << 1 << "Noor" << 12.0 << 2.0 << "1. Noor: 12 punten, niveau 2";
        QTest::newRow("one point") << 7 << "Sem" << 1.0 << 1.0 << "7. Sem: 1 punt, niveau 1";
        // Zero takes the plural; the singular is for exactly 1.
        QTest::newRow("no points yet")
            << 3 << "Fien" << 0.0 << 1.0 << "3. Fien: 0 punten, niveau 1";
        QTest::newRow("op maat, as the list shows it")
            << 4 << "Sem" << 20.0 << 4.0 << "4. Sem: 20 punten, op maat";
        // An empty name marks an unused row, so its zeros are not read out.
        QTest::newRow("empty row") << 10 << "" << 0.0 << 0.0 << "10. nog leeg";
        // Two blanks are not an empty name, so the row is spoken as a score, with the blanks
        // between the full stop and the colon.
        QTest::newRow("name of blanks is kept")
            << 2 << "  " << 5.0 << 3.0 << "2.   : 5 punten, niveau 3";
    }
    void spokenScoreLine() {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(double, score);
        QFETCH(double, level);
        QTEST(SpokenScoreLine(row, {name, score, level}), "spoken");
    }
};

// Makes a main function with a QCoreApplication, so the tests run without a display. The moc file
// is included below because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestScoreTable)
#include "test_scoretable.moc"
