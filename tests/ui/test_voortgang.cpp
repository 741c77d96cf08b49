/*
 * Fills a new history in a temporary folder with the answers of two children, opens the progress
 * screen on it and compares labels, chart descriptions, exported files and the teacher's table
 * with figures worked out from those answers. Progress is the shared fixture: it writes through
 * HistoryStore, and the screen reads the same history through the GameSession. Each test case
 * builds its own Progress, so one that deletes or adds answers does not touch the next. The clock
 * stands still at Now, which fixes what "today" and "the last 30 days" mean. File dialogs and
 * questions are answered by the scripted dialogs, which also record every box shown.
 */
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/screens.h"
#include "core/base/childname.h"
#include "core/game/gamesession.h"
#include "core/history/historydatabase.h"
#include "core/history/historyqueries.h"
#include "core/history/historystore.h"
#include "support/controls.h"
#include "support/gamefixture.h"
#include "support/historyfixture.h"
#include "support/noscores.h"
#include "support/testclock.h"
#include "ui/common/uifont.h"
#include "ui/main/frmkwaffels.h"
#include "ui/progress/barchart.h"
#include "ui/progress/frmoverzicht.h"
#include "ui/progress/frmvoortgang.h"
#include "ui/progress/progresscharts.h"
#include "ui/progress/progresslayout.h"
#include "ui/progress/timechart.h"

using HistoryFixture::answer;
using HistoryFixture::series;

namespace {

// Monday 11 March 2024, half past nine.
const QDateTime Now(QDate(2024, 3, 11), QTime(9, 30));

// One answer as text: the full sum and what the child chose. The choice may differ from the sum
// and still be right: for 45,6 x 0,1 = 4,56 the choice ": 10" gives 4,56 too. csvRoundTrips
// rebuilds both texts from the exported columns, so the single spaces matter.
struct Given {
    const char* sum;
    const char* chosen;
};

// Noor, today: three sums with decimals (two right, one the wrong way) and one + where x was
// meant; two days ago two right whole sums. Bram: one wrong sum today.
const QList<Given> NoorToday = {{"45,6 x 0,1 = 4,56", "x 0,1"},
                                {"45,6 x 0,1 = 4,56", ": 10"},
                                {"45,6 x 0,1 = 4,56", "x 10"},
                                {"37 x 100 = 3700", "+ 100"}};
// Written before NoorToday and dated earlier; the export is expected in that order.
const QList<Given> NoorEarlier = {{"37 x 100 = 3700", "x 100"}, {"7000 : 1000 = 7", ": 1000"}};

// The members are built in the order they stand in, and that order is needed: the session takes
// the folder, the clock and the scores, the database comes from the session, and the store works
// on the database. They are destroyed in reverse, so the folder is removed after everything that
// uses it.
struct Progress : GameFixture {
    QTemporaryDir dir;
    TestClock clock{Now};
    NoScores scores;
    GameSession game{random, scores, [] { return QString(); }, {dir.path(), {}, &clock, {}}};
    HistoryDatabase& database = *game.history();
    HistoryStore store{database};

    Progress() {
        // qFatal ends the whole run. A QVERIFY would only leave the constructor, and the case
        // would go on with a half-filled history.
        if (!database.open()) qFatal("no history: %s", qPrintable(database.lastError()));
        // Saturday 9 March, which falls in the week of Monday 4 March; the chart per week relies
        // on it.
        const QDateTime earlier = Now.addDays(-2);
        const auto s1 = series(QStringLiteral("Noor"), earlier);
        for (int i = 0; i < NoorEarlier.size(); ++i)
            write(s1, answer(NoorEarlier[i].sum, NoorEarlier[i].chosen, 2, earlier.addSecs(i)));
        // Starts at 9:20 today, with the answers one second apart so that their order in time is
        // fixed.
        const auto s2 = series(QStringLiteral("Noor"), Now.addSecs(-600));
        for (int i = 0; i < NoorToday.size(); ++i)
            write(s2, answer(NoorToday[i].sum, NoorToday[i].chosen, 3, Now.addSecs(-600 + i)));
        // Bram's one answer is wrong: the sum multiplies by 100000 and he divided. It alone makes
        // up his figures.
        write(series(QStringLiteral("Bram"), Now.addSecs(-60)),
              answer("100 x 100000 = 10000000", ": 100000", 1, Now.addSecs(-60)));
        // Screens is built from the services alone; with this folder and clock it meets the same
        // history and the same day as `game`.
        services.historyFolder = dir.path();
        services.clock = &clock;
    }
    void write(const SeriesStart& s, const JudgedAnswer& a) {
        if (!store.recordAnswer(s, a)) qFatal("not written: %s", qPrintable(database.lastError()));
    }
};

// Counts the page objects in the raw file; the lookahead keeps out /Pages, the node that holds the
// page list. This works as long as page objects stand uncompressed in the file. A file that cannot
// be opened gives -1, which no expected count equals.
int pdfPages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    // Latin-1 turns each byte into one character, so binary data in the file cannot upset the
    // search.
    return int(QString::fromLatin1(f.readAll()).count(page));
}

// A plain split, enough for fields without semicolons or quotes such as the ones written here.
QStringList csvFields(const QString& line) { return line.split(u';'); }

}  // namespace

// Controls are found by object name. The number in lblGroep and lblVoorspeld is the place of the
// group in SkillGroups::all(), so it is looked up and not written out; lblFout counts the mistake
// lines from 0.
class TestVoortgang : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void showsTheFiguresInWordsAndLabels() {
        Progress p;
        // Blanks and a small letter on purpose: the name must still lead to the stored Noor. A
        // count of two children below shows that no third one was added for it.
        frmVoortgang screen(p.services, p.game, QStringLiteral(" noor "));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Voortgang"));
        QCOMPARE(control<QLabel>(&screen, "lblTitel")->text(),
                 QStringLiteral("Voortgang van ") + ChildName::shown(QStringLiteral("Noor")));
        QCOMPARE(control<QComboBox>(&screen, "cboKind")->count(), 2);
        QCOMPARE(control<QComboBox>(&screen, "cboKind")->currentText(), QStringLiteral("Noor"));

        const qsizetype decimals = SkillGroups::all().indexOf(SkillGroup::Decimals);
        // Only the three sums with 45,6 count here: 2 of 3 right is 66.7, shown as 67 %.
        QCOMPARE(control<QLabel>(&screen, QStringLiteral("lblGroep%1").arg(decimals))->text(),
                 QStringLiteral("Kommagetallen: 3 antwoorden in totaal; de laatste 30 dagen 67 % "
                                "goed"));
        const QString groups = control<BarChart>(&screen, "chtGroepen")->accessibleDescription();
        QVERIFY2(groups.contains(QStringLiteral("Kommagetallen: 2 van de 3 goed, gaat redelijk.")),
                 qPrintable(groups));
        // Two whole sums from two days ago were right and today's 37 x 100 was wrong, so 2 of 3;
        // the sums with 0,1 are not counted here.
        QVERIFY2(
            groups.contains(QStringLiteral("Keer en gedeeld door 10, 100, 1000: 2 van de 3 goed")),
            qPrintable(groups));
        // The chosen "+ 100" does not count as practice in adding: the group follows the sum that
        // was set, not the choice.
        QVERIFY2(groups.contains(QStringLiteral("Optellen en aftrekken: nog niet geoefend.")),
                 qPrintable(groups));
        // The bar's colour tells the standing.
        QCOMPARE(control<BarChart>(&screen, "chtGroepen")->bars()[decimals].colour,
                 ProgressCharts::standingColour(HistoryQueries::Standing::Almost));

        const QString time = control<TimeChart>(&screen, "chtTijd")->accessibleDescription();
        QVERIFY2(time.startsWith(QStringLiteral("Per dag, de laatste 30 dagen: ")),
                 qPrintable(time));
        // The day of two days ago; today, checked next, has four answers of which "x 10" and "+
        // 100" are wrong. Two days with answers out of 30 leave 28 without.
        QVERIFY2(time.contains(QStringLiteral("2 van de 2 goed")), qPrintable(time));
        QVERIFY2(time.contains(QStringLiteral("2 van de 4 goed")), qPrintable(time));
        QVERIFY2(time.contains(QStringLiteral("28 dagen zonder antwoorden")), qPrintable(time));
        // Per week. Counting today, the 30 days begin on Sunday 11 February and so touch six
        // weeks, the first being that of 5 February. Two of them have answers, which leaves four.
        control<QComboBox>(&screen, "cboStap")->setCurrentIndex(1);
        QCOMPARE(control<TimeChart>(&screen, "chtTijd")->accessibleDescription(),
                 QStringLiteral("Per week, de laatste 30 dagen: Week van 4 mrt.: 2 van de 2 goed. "
                                "Week van 11 mrt.: 2 van de 4 goed. 4 weken zonder antwoorden."));
        auto* period = control<QComboBox>(&screen, "cboPeriode");
        QCOMPARE(period->itemText(1), QStringLiteral("vanaf het begin"));
        period->setCurrentIndex(1);
        // The step stays "per week" when the period changes.
        QVERIFY(control<TimeChart>(&screen, "chtTijd")
                    ->accessibleDescription()
                    .startsWith(QStringLiteral("Per week, vanaf het begin: ")));

        // The mistakes: each kind once, the exercise with both choices and never a false sum.
        const QString mistakes =
            control<QLabel>(&screen, QStringLiteral("lblFout%1").arg(0))->text() +
            control<QLabel>(&screen, QStringLiteral("lblFout%1").arg(1))->text();
        // The first two lines were joined beforehand, so these checks hold whichever mistake comes
        // first.
        QVERIFY2(mistakes.contains(QStringLiteral("45,6 ? ? = 4,56: jij koos x 10, goed is x 0,1")),
                 qPrintable(mistakes));
        QVERIFY2(mistakes.contains(QStringLiteral("37 ? ? = 3700: jij koos + 100, goed is x 100")),
                 qPrintable(mistakes));
        // With the choice filled in, the line would read 37 + 100 = 3700 and teach a child
        // something false; the question marks keep the place of the operation and number open.
        QVERIFY2(!mistakes.contains(QStringLiteral("= 4,56;")) &&
                     !mistakes.contains(QStringLiteral("37 + 100")),
                 qPrintable(mistakes));
        // Noor made two different mistakes, so the third line has nothing to show.
        QVERIFY(control<QLabel>(&screen, QStringLiteral("lblFout%1").arg(2))->text().isEmpty());
        QCOMPARE(control<QLabel>(&screen, QStringLiteral("lblFout%1").arg(0))->accessibleName(),
                 control<QLabel>(&screen, QStringLiteral("lblFout%1").arg(0))->text());

        // Another child from the combo box.
        control<QComboBox>(&screen, "cboKind")
            ->setCurrentIndex(
                control<QComboBox>(&screen, "cboKind")->findText(QStringLiteral("Bram")));
        // setCurrentIndex does not send `activated`, which Qt keeps for a choice made by the user,
        // so it is sent by hand. The boxes for step and period above needed no such help.
        emit control<QComboBox>(&screen, "cboKind")
            ->activated(control<QComboBox>(&screen, "cboKind")->currentIndex());
        QCOMPARE(control<QLabel>(&screen, "lblTitel")->text(),
                 QStringLiteral("Voortgang van ") + ChildName::shown(QStringLiteral("Bram")));
        QVERIFY(control<BarChart>(&screen, "chtGroepen")
                    ->accessibleDescription()
                    .contains(QStringLiteral(
                        "Keer en gedeeld door 10\u00A0000 en 100\u00A0000: 0 van de 1 "
                        "goed, nog oefenen")));
        // Large numbers in the mistake lines are grouped as in the captions.
        const QString large = control<QLabel>(&screen, QStringLiteral("lblFout%1").arg(0))->text();
        // The groups are parted by no-break spaces. Ungrouped, both 100000 and 10000000 would
        // contain "10000", so its absence shows that neither slipped through.
        QVERIFY2(large.contains(QStringLiteral("100\u00A0000")) &&
                     large.contains(QStringLiteral("10\u00A0000\u00A0000")) &&
                     !large.contains(QStringLiteral("10000")),
                 qPrintable(large));
    }

    // Follows one predicted share from absent to shown to absent again. The label and its heading
    // exist from the start and are only hidden or shown.
    void predictedShareHasItsPlace() {
        Progress p;
        frmVoortgang screen(p.services, p.game, QStringLiteral("Noor"));
        const qsizetype i = SkillGroups::all().indexOf(SkillGroup::Decimals);
        // isHidden and not isVisible, because this screen is never shown: its children all count
        // as not visible, whatever was set on them.
        QVERIFY(control<QLabel>(&screen, QStringLiteral("lblVoorspeld%1").arg(i))->isHidden());
        // The share runs from 0 to 1, and 0.8 becomes "80 %".
        screen.setPredicted(SkillGroup::Decimals, 0.8);
        QCOMPARE(control<QLabel>(&screen, QStringLiteral("lblVoorspeld%1").arg(i))->text(),
                 QStringLiteral("80 %"));
        QVERIFY(!control<QLabel>(&screen, QStringLiteral("lblVoorspeld%1").arg(i))->isHidden() &&
                !control<QLabel>(&screen, "lblVoorspeldKop")->isHidden());
        QCOMPARE(control<QLabel>(&screen, "lblVoorspeldKop")->text(),
                 QStringLiteral("Zoveel procent heb je nu waarschijnlijk goed"));
        // A bare "80 %" says nothing when read aloud, so the accessible name carries the heading
        // as well.
        QCOMPARE(
            control<QLabel>(&screen, QStringLiteral("lblVoorspeld%1").arg(i))->accessibleName(),
            QStringLiteral("Zoveel procent heb je nu waarschijnlijk goed: 80 %"));
        // No value takes the prediction away; as no other group has one here, the heading must go
        // with it.
        screen.setPredicted(SkillGroup::Decimals, std::nullopt);
        QVERIFY(control<QLabel>(&screen, QStringLiteral("lblVoorspeld%1").arg(i))->isHidden() &&
                control<QLabel>(&screen, "lblVoorspeldKop")->isHidden());
    }

    // Sizes well below and well above each other for both charts, the large ones as used for
    // print.
    void chartRendersToAnImageOfItsSize_data() {
        QTest::addColumn<bool>("bars");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bars small") << true << QSize(220, 90);
        QTest::newRow("bars for print") << true << QSize(2400, 900);
        QTest::newRow("time small") << false << QSize(300, 120);
        QTest::newRow("time for print") << false << QSize(2400, 800);
    }
    void chartRendersToAnImageOfItsSize() {
        QFETCH(bool, bars);
        QFETCH(QSize, size);
        Progress p;
        frmVoortgang screen(p.services, p.game, QStringLiteral("Noor"));
        // The charts draw themselves into the image without the screen ever being shown.
        const QImage image = bars ? control<BarChart>(&screen, "chtGroepen")->image(size)
                                  : control<TimeChart>(&screen, "chtTijd")->image(size);
        QCOMPARE(image.size(), size);
        // Something is drawn in the colour of the right answers or the good bars.
        int coloured = 0;
        // Looks at every second pixel in both directions, a quarter of them: 110 by 45 points for
        // the image of 220 by 90.
        for (int y = 0; y < size.height(); y += 2)
            for (int x = 0; x < size.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                // Saturation runs from 0 to 255 and is 0 for white, black and grey, so background
                // and plain text do not count as something drawn.
                if (c.saturation() > 100) ++coloured;
            }
        QVERIFY(coloured > 10);
    }

    // Exports Noor's answers and reads the file back line by line against the texts the fixture
    // wrote, so nothing may be lost, reordered or rounded on the way.
    void csvRoundTrips() {
        Progress p;
        frmVoortgang screen(p.services, p.game, QStringLiteral("Noor"));
        const QString file = p.dir.filePath(QStringLiteral("noor.csv"));
        // Takes the place of the user picking a file name.
        p.dialogs.saveAs = [&](const QString&) { return file; };
        control<QPushButton>(&screen, "cmdCsv")->click();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The UTF-8 byte order mark. It is three bytes long, hence the mid(3) below; left in, it
        // would become part of the first column's name.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The last line ends in a line break too; the empty piece behind it is dropped so that the
        // count matches the answers.
        QStringList lines =
            QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList header = csvFields(lines.takeFirst());
        const QList<Given> written = NoorEarlier + NoorToday;
        QCOMPARE(lines.size(), written.size());
        // Columns are found by their heading, so their order in the file is free.
        const auto column = [&](const char* name) { return header.indexOf(QLatin1String(name)); };
        for (int i = 0; i < written.size(); ++i) {
            const QStringList fields = csvFields(lines[i]);
            QCOMPARE(fields.size(), header.size());
            QCOMPARE(fields[column("kind")], QStringLiteral("Noor"));
            // Puts the sum together again from four columns: 45,6 and x and 0,1 and 4,56 give
            // "45,6 x 0,1 = 4,56". The decimal commas survive because semicolons part the fields.
            const QString sum = fields[column("eerste getal")] + u' ' +
                                fields[column("bewerking")] + u' ' + fields[column("getal")] +
                                QStringLiteral(" = ") + fields[column("uitkomst")];
            QCOMPARE(sum, QString::fromUtf8(written[i].sum));
            // The choice is exported as made: the second answer of today keeps ": 10" beside a sum
            // that says x 0,1, though it was right.
            QCOMPARE(fields[column("gekozen bewerking")] + u' ' + fields[column("gekozen getal")],
                     QString::fromUtf8(written[i].chosen));
        }
        QVERIFY(p.dialogs.shown.isEmpty());
    }

    void pdfHasOnePagePerChild() {
        Progress p;
        frmVoortgang screen(p.services, p.game, QStringLiteral("Noor"));
        // Not const, and the dialog's answer captures it by reference: each later assignment
        // decides where the next export goes.
        QString file = p.dir.filePath(QStringLiteral("noor.pdf"));
        p.dialogs.saveAs = [&](const QString&) { return file; };
        control<QPushButton>(&screen, "cmdPdf")->click();
        QCOMPARE(pdfPages(file), 1);

        // The teacher's table: every child, and the report of them all.
        control<QPushButton>(&screen, "cmdTabel")->click();
        frmOverzicht* table = screen.teacherTable();
        QVERIFY(table && table->isVisible());
        QCOMPARE(control<QTableWidget>(table, "tblKinderen")->rowCount(), 2);
        QCOMPARE(control<QTableWidget>(table, "tblKinderen")->columnCount(),
                 int(SkillGroups::all().size()));
        // The list of names belongs to the table's own class and hides QObject's children(). Bram
        // before Noor makes row 1 Noor's in the checks that follow.
        QCOMPARE(table->children(), (QStringList{QStringLiteral("Bram"), QStringLiteral("Noor")}));
        const int decimals = int(SkillGroups::all().indexOf(SkillGroup::Decimals));
        QCOMPARE(control<QTableWidget>(table, "tblKinderen")->item(1, decimals)->text(),
                 QStringLiteral("2 van 3 (67 %)"));
        // The cell shows only figures; the text for a screen reader adds the child and the group,
        // which sighted users read from the headers.
        QVERIFY(control<QTableWidget>(table, "tblKinderen")
                    ->item(1, decimals)
                    ->data(Qt::AccessibleTextRole)
                    .toString()
                    .contains(ChildName::shown(QStringLiteral("Noor")) +
                              QStringLiteral(", Kommagetallen: 2 van de 3 goed, gaat redelijk")));
        file = p.dir.filePath(QStringLiteral("alle.pdf"));
        // The button of the same name on the teacher's table, not the one on the screen: this
        // report takes both children, a page each.
        control<QPushButton>(table, "cmdPdf")->click();
        QCOMPARE(pdfPages(file), 2);
        QVERIFY(p.dialogs.shown.isEmpty());

        // A file that cannot be written is said, and nothing half-made is left.
        file = p.dir.filePath(QStringLiteral("geen/map/noor.pdf"));
        // The folders in this path do not exist, so the writing must fail. No box had been shown
        // until now, so the one counted next belongs to this failure.
        control<QPushButton>(&screen, "cmdPdf")->click();
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(!QFile::exists(file));
    }

    // A name holding a right-to-left override (from a history of before, when names were kept
    // with it) shows as typed, "roon", never as "noor": the override is left out everywhere and
    // the name isolated where words stand beside it.
    void namesShownAsTyped() {
        Progress p;
        const QString rlo = QStringLiteral("\u202E");
        p.write(series(QStringLiteral("roon"), Now.addSecs(-30)),
                answer("100 x 100000 = 10000000", ": 100000", 1, Now.addSecs(-30)));
        QSqlQuery old(p.database.connection());
        // The row is written with a plain name and then changed by SQL, so the override is
        // certainly in the database, whatever the store would do with such a name.
        QVERIFY(old.exec(
            QStringLiteral("UPDATE child SET name = '%1roon' WHERE name = 'roon'").arg(rlo)));
        frmVoortgang screen(p.services, p.game, rlo + QStringLiteral("roon"));
        auto* names = control<QComboBox>(&screen, "cboKind");
        // The comparison is exact: a leftover override would make the texts differ, even though it
        // cannot be seen itself.
        QCOMPARE(names->currentText(), QStringLiteral("roon"));
        QCOMPARE(control<QLabel>(&screen, "lblTitel")->text(),
                 QStringLiteral("Voortgang van ") + ChildName::shown(QStringLiteral("roon")));

        control<QPushButton>(&screen, "cmdTabel")->click();
        auto* table = control<QTableWidget>(screen.teacherTable(), "tblKinderen");
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            rows << table->verticalHeaderItem(r)->text();
            // The spoken text is checked as well as the row header, since the name goes into both.
            QVERIFY(!table->item(r, 0)->data(Qt::AccessibleTextRole).toString().contains(rlo));
        }
        QVERIFY2(rows.contains(QStringLiteral("roon")), qPrintable(rows.join(u',')));

        const QString file = p.dir.filePath(QStringLiteral("alle.csv"));
        p.dialogs.saveAs = [&](const QString&) { return file; };
        control<QPushButton>(&screen, "cmdCsv")->click();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString csv = QString::fromUtf8(f.readAll());
        // The line break in front shows that the name begins its line, with nothing invisible
        // before it.
        QVERIFY(csv.contains(QStringLiteral("\r\nroon;")));
        QVERIFY(!csv.contains(rlo));
    }

    // "Wat het vaakst misgaat" covers the period the chart over time shows.
    void mistakesFollowThePeriod() {
        Progress p;
        // 31 January, outside the 30 days the screen opens with.
        const QDateTime longAgo = Now.addDays(-40);
        p.write(series(QStringLiteral("Bram"), longAgo),
                answer("37 x 100 = 3700", "x 10", 1, longAgo));
        frmVoortgang screen(p.services, p.game, QStringLiteral("Bram"));
        // Reads the labels anew at each call, so it serves before and after the change of period.
        // The bar between the lines keeps a text from matching across two of them.
        const auto mistakes = [&] {
            QStringList lines;
            for (int i = 0; i < ProgressLayout::ShownMistakes; ++i)
                lines << control<QLabel>(&screen, QStringLiteral("lblFout%1").arg(i))->text();
            return lines.join(u'|');
        };
        QVERIFY2(!mistakes().contains(QStringLiteral("37 ? ? = 3700")), qPrintable(mistakes()));
        // Bram's mistake of today from the fixture. The text stops at 10 because a no-break space
        // follows there in 10 000 000.
        QVERIFY2(mistakes().contains(QStringLiteral("100 ? ? = 10")), qPrintable(mistakes()));
        control<QComboBox>(&screen, "cboPeriode")->setCurrentIndex(1);  // vanaf het begin
        QVERIFY2(mistakes().contains(QStringLiteral("37 ? ? = 3700: jij koos x 10")),
                 qPrintable(mistakes()));
        // The longer period adds the old mistake and keeps the recent one.
        QVERIFY2(mistakes().contains(QStringLiteral("100 ? ? = 10")), qPrintable(mistakes()));
    }

    void deletingAsksFirst() {
        Progress p;
        frmVoortgang screen(p.services, p.game, QStringLiteral("Noor"));
        // Asks the database directly, so the checks do not depend on what the screen still shows.
        HistoryQueries queries(p.database, p.clock);
        // The first click is answered with no and must leave both children; the second, answered
        // with yes, deletes.
        p.dialogs.yesNoAnswers = {false, true};
        control<QPushButton>(&screen, "cmdWissen")->click();
        QCOMPARE(queries.children().size(), 2);
        control<QPushButton>(&screen, "cmdWissen")->click();
        QCOMPARE(p.dialogs.shown.size(), 2);
        // It promises no more than it does: the top 10 keeps its rows, and without a school
        // server nothing was sent anywhere.
        QCOMPARE(p.dialogs.shown[1].text, HistoryEraser::question(QStringLiteral("Noor"), false));
        QVERIFY(p.dialogs.shown[1].text.contains(QStringLiteral("Noor op deze computer")));
        QVERIFY(p.dialogs.shown[1].text.contains(QStringLiteral("top 10 blijft")));
        QVERIFY(!p.dialogs.shown[1].text.contains(QStringLiteral("schoolserver")));
        // The second argument adds the sentence about the school server. Only the wording is tried
        // here; the deletion above took place without one.
        QVERIFY(HistoryEraser::question(QStringLiteral("Noor"), true)
                    .contains(QStringLiteral("naar de schoolserver gestuurd is, blijft daar")));
        QCOMPARE(queries.children().size(), 1);
        QCOMPARE(queries.children()[0].name, QStringLiteral("Bram"));
        // The child playing now stays in the list, with nothing left.
        QCOMPARE(control<QComboBox>(&screen, "cboKind")->currentText(), QStringLiteral("Noor"));
        const qsizetype decimals = SkillGroups::all().indexOf(SkillGroup::Decimals);
        QVERIFY(control<QLabel>(&screen, QStringLiteral("lblGroep%1").arg(decimals))
                    ->text()
                    .contains(QStringLiteral("0 antwoorden")));
    }

    // Goes through Screens and not a screen of its own, because the main screen's hiding and
    // return are part of what is checked.
    void keyboardReachesEveryControlAndEscapeCloses() {
        Progress p;
        Screens screens(p.services);
        // Has to be set before startUp, which asks for the name; with Noor as the answer, the
        // progress screen opens on a child that has a history.
        p.dialogs.inputAnswers = {QStringLiteral("Noor")};
        screens.start();
        screens.startUp();
        screens.openProgress();
        frmVoortgang* screen = screens.progress();
        QVERIFY(screen && screen->isVisible());
        QVERIFY(!screens.main()->isVisible());
        screen->activateWindow();
        // Without an active window there is no focus widget, and the key presses below would have
        // nothing to go to.
        QVERIFY(QTest::qWaitForWindowActive(screen));
        control<QComboBox>(screen, "cboKind")->setFocus();
        QList<QWidget*> visited;
        // Notes the focus before each Tab, so the first stop is cboKind itself. Twelve stops for
        // nine controls leave room for others that take focus; the order is not checked.
        for (int i = 0; i < 12; ++i) {
            visited << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (QWidget* control : QList<QWidget*>{
                 control<QComboBox>(screen, "cboKind"), control<QComboBox>(screen, "cboPeriode"),
                 control<QComboBox>(screen, "cboStap"), control<QComboBox>(screen, "cboSoort"),
                 control<QPushButton>(screen, "cmdTabel"), control<QPushButton>(screen, "cmdCsv"),
                 control<QPushButton>(screen, "cmdPdf"), control<QPushButton>(screen, "cmdWissen"),
                 control<QPushButton>(screen, "cmdSluiten")}) {
            QVERIFY2(visited.contains(control), qPrintable(control->objectName()));
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
        // Sent to whichever control has the focus after the last Tab, so Escape must work from
        // there and not only on the window itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Waits, because the screen need not be gone the moment the key is handled.
        QTRY_VERIFY(!screens.progress());
        QVERIFY(screens.main()->isVisible() && screens.main()->isEnabled());
    }
};

QTEST_MAIN(TestVoortgang)
#include "test_voortgang.moc"
