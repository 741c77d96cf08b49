#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/screens.h"
#include "core/history/historydatabase.h"
#include "core/history/historyexport.h"
#include "core/history/historystore.h"
#include "core/practice/levels.h"
#include "core/practice/skill.h"
#include "core/scores/scoretable.h"
#include "core/screentext/spokentext.h"
#include "support/controls.h"
#include "support/gamefixture.h"
#include "support/maincontrols.h"
#include "ui/main/frmkwaffels.h"
#include "ui/scores/frmscores1.h"

namespace {

// A game started the way main() starts it, with its history in a folder of the test's.
struct MetenGame : GameFixture {
    QTemporaryDir historyFolder;
    std::unique_ptr<Screens> screens;

    MetenGame() : GameFixture(46) {
        services.historyFolder = historyFolder.path();
        screens = std::make_unique<Screens>(services);
        dialogs.inputAnswers = {QStringLiteral("Noor")};
        screens->start();
        screens->startUp();
        dialogs.shown.clear();
    }

    MainControls controls() const { return MainControls(screens->main()); }
    const Series& series() const { return screens->main()->series(); }
};

}  // namespace

class TestMetenScreen : public QObject {
    Q_OBJECT
private slots:
    void seriesMeten();
};

// A series at level "meten" through the main screen: picked in the settings panel as the fifth
// option, each exercise a conversion shown with its units and read with the units in full;
// every panel on offer; a right answer earns 3 points, a wrong one shows the chart of units;
// the top 10 keeps the series with level 5 and shows and says "meten"; the history keeps the
// numbers with their units.
void TestMetenScreen::seriesMeten() {
    MetenGame game;
    const MainControls c = game.controls();
    c.imgInstellen->click();
    QCOMPARE(c.opt9->text(), QStringLiteral("meten"));
    QCOMPARE(c.opt9->accessibleName(), QStringLiteral("meten"));
    c.level(Levels::Meten)->click();
    c.cmdInstellen->click();
    QCOMPARE(game.series().difficulty(), Levels::Meten);
    c.cmdStarten->click();

    int points = 0;
    QStringList sums;
    for (int i = 0; i < 10; ++i) {
        const Exercise e = game.series().exercise();
        QVERIFY(e.measures());
        QCOMPARE(c.lblGetal1->text(), e.firstText());
        QCOMPARE(c.lblGetal2->text(), e.resultText());
        QCOMPARE(c.lblGetal1->accessibleName(), e.firstText() + " ? ? = " + e.resultText());
        const QString spoken = SpokenText::exercise(game.series());
        QVERIFY2(spoken.contains(" vraagteken vraagteken is "), qPrintable(spoken));
        QVERIFY2(!spoken.contains(" " + e.firstUnit + " "), qPrintable(spoken));
        QVERIFY2(c.fraBewerking->accessibleName().startsWith(spoken), qPrintable(spoken));
        for (QGroupBox* panel : {c.fraBewerking, c.fraGetal1, c.fraGetal2, c.fraGetal3})
            QVERIFY(panel->isVisible());
        const bool right = i % 4 != 3;
        c.operationButton(e.operation)->click();
        c.numberButton(right ? e.factor : (e.factor == "10" ? "100" : "10"))->click();
        game.dialogs.shown.clear();
        c.cmdControle->click();
        if (right) {
            points += 3;
        } else {
            QCOMPARE(game.dialogs.shown.size(), 1);
            const auto& box = game.dialogs.shown.first();
            QVERIFY(box.unitChart);
            QVERIFY(!box.chart);
            const QString sum =
                e.firstText() + " " + e.operation + " " + e.factor + " = " + e.resultText();
            QCOMPARE(box.unitChart->sum, sum);
            QVERIFY(box.text.contains(sum));
            QVERIFY(!box.unitChart->choiceSentence.isEmpty());
        }
        sums << e.firstText();
        QCOMPARE(game.series().score(), points);
        if (i < 9) c.cmdVolgende->click();
    }
    QCOMPARE(game.series().state(), Series::State::Ended);

    // The top 10: level 5, shown and said as "meten".
    const QByteArray scores = game.folder.read(QStringLiteral("Data/scores1.dat"));
    QVERIFY2(scores.contains(QStringLiteral("\"Noor\",%1,5\r\n").arg(points).toUtf8()),
             scores.constData());
    const auto* list = control<QListWidget>(game.screens->scoreScreen(), "lstScores");
    const qsizetype rank = scores.left(scores.indexOf("\"Noor\"")).count('\n') + 1;
    const ScoreEntry entry{QStringLiteral("Noor"), double(points), double(Levels::Meten)};
    QCOMPARE(list->item(int(rank - 1))->text(), FormatScoreLine(int(rank), entry));
    QVERIFY(list->item(int(rank - 1))->text().endsWith(QStringLiteral("meten")));
    QVERIFY(SpokenScoreLine(int(rank), entry).endsWith(QStringLiteral(" punten, meten")));

    // The history: each answer with its units, its series kept as mode 3, "meten" in the CSV.
    HistoryStore store(*game.screens->history());
    const QList<HistoryRow> rows = store.answersAfter(0, 100);
    QCOMPARE(rows.size(), 10);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].firstNumber, sums[i]);
        QCOMPARE(rows[i].mode, Levels::Hardest);
        QCOMPARE(Skill::fromKey(rows[i].skill)->group(), SkillGroup::Measure);
        QVERIFY(HistoryExport::line(rows[i]).contains(";meten;"));
    }
}

QTEST_MAIN(TestMetenScreen)
#include "test_metenscreen.moc"
