/*
 * Checks what is read back from a history: figures per child, timelines, mistakes, the teacher's
 * table and the CSV export. Most tests build a History, a new database in a temporary folder that
 * is filled with the same ten answers through HistoryStore, and compare the results with counts
 * worked out from those ten. An answer added to History therefore shifts the expected numbers in
 * several tests. The clock is set to Now, which fixes what counts as today, this week and recent.
 * The export tests take the written text apart again with fields().
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/history/historydatabase.h"
#include "core/history/historyexport.h"
#include "core/history/historyqueries.h"
#include "core/history/historystore.h"
#include "support/historyfixture.h"
#include "support/testclock.h"

using HistoryFixture::answer;
using HistoryFixture::series;
using Standing = HistoryQueries::Standing;

Q_DECLARE_METATYPE(HistoryQueries::Standing)

namespace {

// Monday 11 March 2024, half past nine.
const QDateTime Now(QDate(2024, 3, 11), QTime(9, 30));

// Pim: today four x and : with decimals, three days ago two with whole numbers, forty days
// ago three + and -. Lotte: one answer today. Anna: a series, no answers.
struct History {
    // The order matters: members are built from the top and destroyed from the bottom, so the
    // clock and the database exist before what refers to them, and the folder is removed last.
    QTemporaryDir dir;
    TestClock clock{Now};
    HistoryDatabase database{dir.path(), clock};
    HistoryStore store{database};
    HistoryQueries queries{database, clock};

    History() {
        // A QVERIFY here would merely return from the constructor and let the test go on with an
        // empty history, so a failure stops the program.
        if (!database.open()) qFatal("no history: %s", qPrintable(database.lastError()));
        const QDateTime old = Now.addDays(-40);
        const auto s1 = series(QStringLiteral("Pim"), old);
        write(s1, answer("68 - 10 = 58", "- 10", 1, old));
        write(s1, answer("68 - 10 = 58", "+ 10", 1, old.addSecs(10)));
        write(s1, answer("68 - 10 = 58", "- 100", 1, old.addSecs(20)));
        const QDateTime recent = Now.addDays(-3);
        // The name differs from "Pim" in its capital alone and has to land with the same child.
        // The third argument is the series' level, the 2 that csvRoundTrip() finds back.
        const auto s2 = series(QStringLiteral("pim"), recent, 2);
        write(s2, answer("37 x 100 = 3700", "x 100", 2, recent));
        write(s2, answer("7000 : 1000 = 7", "x 1000", 2, recent.addSecs(10)));
        const auto s3 = series(QStringLiteral("Pim"), Now.addSecs(-600));
        write(s3, answer("45,6 x 0,1 = 4,56", "x 0,1", 3, Now.addSecs(-600)));
        write(s3, answer("45,6 x 0,1 = 4,56", "x 0,01", 3, Now.addSecs(-590)));
        // Right, although it is not the drawn pair: dividing by 10 equals multiplying by 0,1. With
        // x 0,1 that makes two of today's four right; x 0,01 is a power off and x 10 goes the
        // wrong way.
        write(s3, answer("45,6 x 0,1 = 4,56", ": 10", 3, Now.addSecs(-580)));
        write(s3, answer("45,6 x 0,1 = 4,56", "x 10", 3, Now.addSecs(-570)));
        write(series(QStringLiteral("Lotte"), Now.addSecs(-60)),
              answer("100 x 100000 = 10000000", "x 100000", 1, Now.addSecs(-60)));
        store.startSeries(series(QStringLiteral("Anna"), Now));
    }
    void write(const SeriesStart& s, const JudgedAnswer& a) {
        if (!store.recordAnswer(s, a)) qFatal("not written: %s", qPrintable(database.lastError()));
    }
};

// Splits a CSV line as a spreadsheet would.
QStringList fields(const QString& line) {
    // In "a;""b""";c the first quote opens, the ; inside is kept, each doubled quote gives one and
    // the last quote closes: the fields are a;"b" and c.
    QStringList result;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Looked at before the single quote, else a doubled quote would close and reopen the field
        // and be lost from the text.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            result << field;
            field.clear();
        } else {
            field += c;
        }
    }
    return result << field;
}

// A file that cannot be opened or lacks the UTF-8 byte order mark gives no lines, so the size
// checks in csvRoundTrip() fail. Lines are split before quotes are looked at, so a cell with a
// line break in it would be cut in two.
QStringList csvLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF")) return {};
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

class TestHistoryQueries : public QObject {
    Q_OBJECT
private slots:
    void children() {
        History h;
        const QList<HistoryQueries::Child> children = h.queries.children();
        QCOMPARE(children.size(), 3);
        QCOMPARE(children[0].name, QStringLiteral("Anna"));
        // Anna has a series but no answers: she is listed all the same, without a last day.
        QCOMPARE(children[0].answers, 0);
        QVERIFY(!children[0].lastDay.isValid());
        QCOMPARE(children[1].name, QStringLiteral("Lotte"));
        QCOMPARE(children[2].name, QStringLiteral("Pim"));
        QCOMPARE(children[2].answers, 9);
        QCOMPARE(children[2].lastDay, Now.date());
    }

    // Per group: all answers, and the share right over the last 30 days.
    void groups() {
        History h;
        const QList<HistoryQueries::GroupFigures> groups = h.queries.groups(QStringLiteral("PIM"));
        QCOMPARE(groups.size(), SkillGroups::all().size());
        QCOMPARE(groups[0].group, SkillGroup::MulDivSmall);
        QCOMPARE(groups[0].answers, 2);
        QCOMPARE(groups[0].recentRight, 1);
        QCOMPARE(groups[1].answers, 0);
        QCOMPARE(groups[1].standing(), Standing::NotYet);
        QCOMPARE(groups[2].group, SkillGroup::Decimals);
        QCOMPARE(groups[2].recentAnswers, 4);
        QCOMPARE(groups[2].recentRight, 2);
        QCOMPARE(groups[2].recentShare(), 0.5);
        QCOMPARE(groups[2].description(), QStringLiteral("Kommagetallen: 2 van de 4 goed"));
        QCOMPARE(groups[3].answers, 3);  // forty days ago: not recent
        QCOMPARE(groups[3].recentAnswers, 0);
        QCOMPARE(groups[3].standing(), Standing::NotYet);
    }

    // The rows stand on both sides of each border: 8 of 10 is Good and 7 is Almost, 6 is still
    // Almost and 5 is Practise. Without answers there is no share to judge, and the result is
    // NotYet.
    void standing_data() {
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("right");
        QTest::addColumn<Standing>("standing");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << 0 << Standing::NotYet << "nog niet geoefend";
        QTest::newRow("8 of 10") << 10 << 8 << Standing::Good << "gaat goed";
        QTest::newRow("7 of 10") << 10 << 7 << Standing::Almost << "gaat redelijk";
        QTest::newRow("6 of 10") << 10 << 6 << Standing::Almost << "gaat redelijk";
        QTest::newRow("5 of 10") << 10 << 5 << Standing::Practise << "nog oefenen";
        QTest::newRow("0 of 3") << 3 << 0 << Standing::Practise << "nog oefenen";
    }
    void standing() {
        QFETCH(int, answers);
        QFETCH(int, right);
        QFETCH(QString, text);
        // The number goes in twice, for all answers and for the recent ones, since standing()
        // judges the recent ones: Pim's three old answers in groups() give NotYet.
        const HistoryQueries::GroupFigures figures{SkillGroup::AddSub, answers, answers, right};
        QTEST(figures.standing(), "standing");
        QCOMPARE(HistoryQueries::standingText(figures.standing()), text);
    }

    void timelineByDay() {
        History h;
        const auto days =
            h.queries.timeline("Pim", HistoryQueries::Span::Recent, HistoryQueries::Step::Day);
        // Days without answers are in the list as well. It runs from 29 days ago to today, so
        // three days ago is at index 29 - 3 = 26.
        QCOMPARE(days.size(), HistoryQueries::RecentDays);
        QCOMPARE(days.first().start, Now.date().addDays(-29));
        QCOMPARE(days.last().start, Now.date());
        QCOMPARE(days.last().answers, 4);
        QCOMPARE(days.last().right, 2);
        QCOMPARE(days[26].start, Now.date().addDays(-3));
        QCOMPARE(days[26].answers, 2);
        QCOMPARE(days[26].share(), 0.5);
        int total = 0;
        for (const auto& day : days) total += day.answers;
        QCOMPARE(total, 6);
    }

    void timelineByWeekAllTime() {
        History h;
        const auto weeks =
            h.queries.timeline("Pim", HistoryQueries::Span::AllTime, HistoryQueries::Step::Week);
        // From the Monday before the first answer (31 January) to this Monday.
        QCOMPARE(weeks.size(), 7);
        // 31 January 2024 was a Wednesday, so its week starts on the 29th. The Mondays are then 29
        // January, 5, 12, 19 and 26 February, 4 and 11 March: seven, weeks without answers
        // included.
        QCOMPARE(weeks.first().start, QDate(2024, 1, 29));
        QCOMPARE(weeks.first().answers, 3);
        QCOMPARE(weeks.first().right, 1);
        QCOMPARE(weeks[5].start, QDate(2024, 3, 4));
        QCOMPARE(weeks[5].answers, 2);
        QCOMPARE(weeks.last().start, QDate(2024, 3, 11));
        QCOMPARE(weeks.last().answers, 4);
        // A child without answers: this week alone, empty.
        const auto none =
            h.queries.timeline("Anna", HistoryQueries::Span::AllTime, HistoryQueries::Step::Week);
        QCOMPARE(none.size(), 1);
        QCOMPARE(none.first().answers, 0);
    }

    void topMistakes() {
        History h;
        const auto recent = h.queries.topMistakes("Pim");
        // The most frequent comes first. Pim's recent wrong answers are x 1000 for : 1000 and x 10
        // for x 0,1, both in the wrong direction, and x 0,01 for x 0,1, a power off.
        QCOMPARE(recent.size(), 2);
        QCOMPARE(recent[0].mistake, Mistake::WrongDirection);
        QCOMPARE(recent[0].count, 2);
        // The latest, never written as the false sum "45,6 x 10 = 4,56".
        QCOMPARE(recent[0].choices(),
                 QStringLiteral("45,6 ? ? = 4,56: jij koos x 10, goed is x 0,1"));
        QCOMPARE(recent[0].rightSum(), QStringLiteral("45,6 x 0,1 = 4,56"));
        QCOMPARE(recent[1].mistake, Mistake::PowerOff);
        QCOMPARE(recent[1].count, 1);
        // Now at most one mistake, over all time: the + 10 chosen for - 10 forty days ago brings
        // the wrong direction from 2 to 3.
        const auto all = h.queries.topMistakes("Pim", 1, HistoryQueries::Span::AllTime);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].count, 3);
        QVERIFY(h.queries.topMistakes("Lotte").isEmpty());
    }

    void teacherTable() {
        History h;
        // The rows follow the order of children(): Anna, Lotte, Pim. Pim's row has to agree with
        // groups() in each of the four groups.
        const auto table = h.queries.teacherTable();
        QCOMPARE(table.size(), 3);
        QCOMPARE(table[0].child, QStringLiteral("Anna"));
        for (const auto& figures : table[0].groups) QCOMPARE(figures.answers, 0);
        QCOMPARE(table[1].groups[1].recentRight, 1);  // Lotte, x 100000
        QCOMPARE(table[1].groups[1].standing(), Standing::Good);
        const auto pim = h.queries.groups("Pim");
        for (int g = 0; g < 4; ++g) {
            QCOMPARE(table[2].groups[g].answers, pim[g].answers);
            QCOMPARE(table[2].groups[g].recentRight, pim[g].recentRight);
        }
    }

    void unavailableReadsEmpty() {
        History h;
        h.database.close();
        QVERIFY(h.queries.children().isEmpty());
        // On a closed database the group at index 2 can still be read, with zero answers, and
        // timeline() still gives its full number of days.
        QCOMPARE(h.queries.groups("Pim")[2].answers, 0);
        QVERIFY(h.queries.topMistakes("Pim").isEmpty());
        QCOMPARE(h.queries.timeline("Pim", HistoryQueries::Span::Recent, HistoryQueries::Step::Day)
                     .size(),
                 HistoryQueries::RecentDays);
    }

    // The export: a header, a line per answer, oldest first, numbers as shown; it reads back
    // to the rows of the history.
    void csvRoundTrip() {
        History h;
        const QString file = h.dir.filePath("uitvoer.csv");
        QString error;
        QVERIFY2(HistoryExport::writeCsv(h.database, file, &error), qPrintable(error));
        const QStringList lines = csvLines(file);
        // The header and 3 + 2 + 4 + 1 answers; Anna's series without answers gives no line.
        QCOMPARE(lines.size(), 1 + 10);
        QCOMPARE(lines[0],
                 "kind;reeks;begin reeks;niveau;lengte;getoond;tijd (ms);eerste getal;bewerking;"
                 "getal;uitkomst;gekozen bewerking;gekozen getal;goed;lezing;punten;vaardigheid;"
                 "groep;fout;id");
        QList<HistoryRow> rows = h.store.answersAfter(0, 100);
        std::stable_sort(rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
            return a.shownAt < b.shownAt;
        });
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList f = fields(lines[i + 1]);
            QCOMPARE(f.size(), 20);
            QCOMPARE(f[0], rows[i].child);
            QCOMPARE(f[1], rows[i].seriesUuid);
            QCOMPARE(f[5], rows[i].shownAt.toString("yyyy-MM-dd HH:mm:ss"));
            QCOMPARE(f[7] + f[8] + f[9] + f[10], rows[i].firstNumber + rows[i].drawnOperation +
                                                     rows[i].drawnNumber + rows[i].result);
            QCOMPARE(f[13] == "ja", rows[i].right);
            QCOMPARE(f[16], rows[i].skill);
            QCOMPARE(f[19], rows[i].answerUuid);
        }
        QCOMPARE(fields(lines[7]).mid(7, 10), QStringList({"45,6", "x", "0,1", "4,56", "x", "0,01",
                                                           "nee", "", "0", "md.down.1.dd"}));
        QCOMPARE(fields(lines[7]).mid(17, 2),
                 QStringList({"kommagetallen", "een nul te veel of te weinig"}));
        QCOMPARE(fields(lines[8])[14], QStringLiteral("andere"));
        QCOMPARE(fields(lines[4]).mid(2, 3), QStringList({"2024-03-08 09:30:00", "2", "10"}));

        // One child's answers only.
        QVERIFY(HistoryExport::writeCsv(h.database, file, &error, QStringLiteral("lotte")));
        QCOMPARE(csvLines(file).size(), 2);
    }

    // A name with the separator, quotes or a formula sign stays one plain text field.
    void csvOddNames() {
        History h;
        const QString name = QStringLiteral("=Jan; \"de\" Vriës");
        h.write(series(name, Now), answer("37 x 100 = 3700", "x 100", 1, Now));
        const QString file = h.dir.filePath("uitvoer.csv");
        QString error;
        QVERIFY(HistoryExport::writeCsv(h.database, file, &error, name));
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The name comes first on its line, with an apostrophe before the =, the whole field in
        // quotes, each quote inside doubled and the ë as two UTF-8 bytes.
        QVERIFY(raw.readAll().contains("\r\n\"'=Jan; \"\"de\"\" Vri\xC3\xABs\";"));
        QCOMPARE(fields(csvLines(file)[1])[0], QLatin1Char('\'') + name);
        QCOMPARE(HistoryExport::modeText(HistoryStore::AdaptiveMode), QStringLiteral("op maat"));
    }

    // Every text cell, from this computer or from the school's server, that a spreadsheet would
    // evaluate is written as text; numbers and lone operation signs read as they are.
    void csvCellsAreNeverFormulas_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // A child's name is written cleaned, its control characters gone, and then guarded.
        QTest::addColumn<QString>("writtenName");
        const auto row = [](const char* name, const QString& text, const QString& written,
                            const QString& writtenName = {}) {
            QTest::newRow(name) << text << written
                                << (writtenName.isNull() ? written : writtenName);
        };
        const QString link = QStringLiteral("=HYPERLINK(\"http://example.org\";\"klik\")");
        row("formula", link, u'\'' + link);
        row("plus formula", QStringLiteral("+1+cmd|' /C calc'!A0"),
            QStringLiteral("'+1+cmd|' /C calc'!A0"));
        row("minus formula", QStringLiteral("-2+3"), QStringLiteral("'-2+3"));
        row("at", QStringLiteral("@SUM(A1:A9)"), QStringLiteral("'@SUM(A1:A9)"));
        // As a name the tab goes and =1 is left, which still gets its apostrophe; in the other
        // cells the tab stays, behind the apostrophe.
        row("tab", QStringLiteral("\t=1"), QStringLiteral("'\t=1"), QStringLiteral("'=1"));
        row("carriage return", QStringLiteral("\r=1"), QStringLiteral("'\r=1"),
            QStringLiteral("'=1"));
        row("sign minus", QStringLiteral("-"), QStringLiteral("-"));
        row("sign plus", QStringLiteral("+"), QStringLiteral("+"));
        // Starts with a sign, as -2+3 does, but is a number as a whole and stays as it is; "- 3"
        // with its space is guarded.
        row("negative number", QStringLiteral("-3,5"), QStringLiteral("-3,5"));
        row("number", QStringLiteral("1000"), QStringLiteral("1000"));
        row("sign and space", QStringLiteral("- 3"), QStringLiteral("'- 3"));
        row("plain text", QStringLiteral("x 0,1"), QStringLiteral("x 0,1"));
    }
    void csvCellsAreNeverFormulas() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(QString, writtenName);
        HistoryRow r;
        r.answerUuid = QStringLiteral("00000000-0000-4000-8000-000000000001");
        r.seriesUuid = QStringLiteral("00000000-0000-4000-8000-000000000002");
        r.seriesStartedAt = r.shownAt = Now;
        r.child = r.firstNumber = r.drawnOperation = r.drawnNumber = r.result = r.chosenOperation =
            r.chosenNumber = r.skill = text;
        // chopped(2) takes off the \r\n that ends the line, which fields() would otherwise leave
        // in the last field.
        const QStringList f = fields(QString::fromUtf8(HistoryExport::line(r)).chopped(2));
        QCOMPARE(f.value(0), writtenName);
        // These are the columns filled from text above: the four of the sum, the chosen pair and
        // the skill. value() gives an empty string beyond the end, so a line with too few columns
        // fails the comparison instead of stopping the program.
        for (const int column : {7, 8, 9, 10, 11, 12, 16}) QCOMPARE(f.value(column), written);
    }

    void csvUnwritable() {
        History h;
        QString error;
        // The export must not make the missing folder: it reports the error and leaves nothing
        // behind.
        const QString file = h.dir.filePath("no/such/folder/uitvoer.csv");
        QVERIFY(!HistoryExport::writeCsv(h.database, file, &error));
        QVERIFY2(error.contains("kan niet geschreven worden"), qPrintable(error));
        QVERIFY(!QFileInfo::exists(file));
        // With the database closed no file may appear, for an empty one would look like a finished
        // export.
        h.database.close();
        QVERIFY(!HistoryExport::writeCsv(h.database, h.dir.filePath("x.csv"), &error));
        QVERIFY(!QFileInfo::exists(h.dir.filePath("x.csv")));
    }
};

QTEST_GUILESS_MAIN(TestHistoryQueries)
#include "test_historyqueries.moc"
