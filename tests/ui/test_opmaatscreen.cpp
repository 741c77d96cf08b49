#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/screens.h"
#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "core/practice/levels.h"
#include "core/practice/skill.h"
#include "core/practice/skilllevel.h"
#include "core/scores/scoretable.h"
#include "support/controls.h"
#include "support/gamefixture.h"
#include "support/maincontrols.h"
#include "support/testclock.h"
#include "ui/main/frmkwaffels.h"
#include "ui/scores/frmscores1.h"

namespace {

// A game started the way main() starts it, with its history in a folder of the test's. The
// history is made but not opened yet: that waits for the event loop.
struct OpMaatGame : GameFixture {
    QTemporaryDir historyFolder;
    std::unique_ptr<Screens> screens;

    OpMaatGame() {
        services.historyFolder = historyFolder.path();
        screens = std::make_unique<Screens>(services);
        dialogs.inputAnswers = {QStringLiteral("Noor")};
        screens->start();
        screens->startUp();
        dialogs.shown.clear();
    }

    MainControls controls() const { return MainControls(screens->main()); }
    const Series& series() const { return screens->main()->series(); }

    // "op maat" and the series length in the settings panel, as the child picks them.
    void chooseOpMaat(int length) {
        const MainControls c = controls();
        c.imgInstellen->click();
        c.level(Levels::OpMaat)->click();
        for (QRadioButton* o : {c.opt1, c.opt2, c.opt3, c.opt4})
            if (o->text() == QString::number(length)) o->click();
        c.cmdInstellen->click();
    }

    // Answers the exercise on the screen right, with the panels' buttons; the skill it was.
    Skill answerRight() {
        const MainControls c = controls();
        const Exercise e = series().exercise();
        c.operationButton(e.operation)->click();
        c.numberButton(e.factor)->click();
        c.cmdControle->click();
        return *Skill::of(e);
    }
};

}  // namespace

class TestOpMaatScreen : public QObject {
    Q_OBJECT
private slots:
    void seriesOpMaat();
    void fromTheFirstExercise_data();
    void fromTheFirstExercise();
};

// A series op maat on the main screen: picked in the settings panel, it shows every operation
// and number, earns per sum the points of the lowest level that draws it, and enters the top 10
// with level 4, which the score screen shows as "op maat".
void TestOpMaatScreen::seriesOpMaat() {
    OpMaatGame game;
    game.chooseOpMaat(10);
    QCOMPARE(game.series().difficulty(), Levels::OpMaat);
    const MainControls c = game.controls();
    c.cmdStarten->click();
    int points = 0;
    for (int i = 0; i < 10; ++i) {
        for (QGroupBox* panel : {c.fraBewerking, c.fraGetal1, c.fraGetal2, c.fraGetal3})
            QVERIFY(panel->isVisible());
        points += SkillLevel::Lowest(game.answerRight());
        QCOMPARE(game.series().score(), points);
        if (i < 9) c.cmdVolgende->click();
    }
    QCOMPARE(game.series().state(), Series::State::Ended);
    QVERIFY(points >= 10);

    const QByteArray scores = game.folder.read(QStringLiteral("Data/scores1.dat"));
    QVERIFY2(scores.contains(QStringLiteral("\"Noor\",%1,4\r\n").arg(points).toUtf8()),
             scores.constData());
    frmScores1* screen = game.screens->scoreScreen();
    const auto* list = control<QListWidget>(screen, "lstScores");
    QStringList lines;
    for (int r = 0; r < list->count(); ++r) lines << list->item(r)->text();
    const qsizetype rank = scores.left(scores.indexOf("\"Noor\"")).count('\n') + 1;
    QCOMPARE(lines[rank - 1], FormatScoreLine(int(rank), {QStringLiteral("Noor"), double(points),
                                                          double(Levels::OpMaat)}));
    QVERIFY(lines[rank - 1].endsWith(QStringLiteral("op maat")));
}

void TestOpMaatScreen::fromTheFirstExercise_data() {
    QTest::addColumn<std::optional<double>>("stored");
    QTest::addColumn<bool>("hard");
    QTest::newRow("new child") << std::optional<double>() << false;
    QTest::newRow("weak child") << std::optional<double>(-2.0) << false;
    QTest::newRow("strong child") << std::optional<double>(4.0) << true;
}

// A series op maat that starts before the game has opened the history is op maat from its
// first exercise, at the rating the history holds: a new or weak child gets x 10, : 10 and the
// like with whole numbers, a strong one decimals with large shifts. (Level 3 would mix both.)
void TestOpMaatScreen::fromTheFirstExercise() {
    QFETCH(std::optional<double>, stored);
    QFETCH(bool, hard);
    OpMaatGame game;
    if (stored) {
        TestClock clock;
        HistoryDatabase database(game.historyFolder.path(), clock);
        QVERIFY(database.open());
        QVERIFY(HistoryStore(database).saveRatings(QStringLiteral("Noor"), {*stored, 200}, {}));
    }
    // No event loop yet: the game's own opening of the history has not run.
    QVERIFY(!game.screens->history()->isOpen());
    game.chooseOpMaat(10);
    game.controls().cmdStarten->click();
    QVERIFY(game.screens->history()->isOpen());
    // The first two are chosen together, from the rating she starts with; a stored rating rests
    // on many answers and moves little over the next two.
    const int checked = stored ? 4 : 2;
    for (int i = 0; i < checked; ++i) {
        const Skill skill = game.answerRight();
        const bool whole = skill.pattern == Skill::Pattern::WholeToWhole;
        // Conversions count among the hard ones: they come to a child who is ready.
        if (hard && skill.family == Skill::Family::Measure)
            QVERIFY2(skill.shift >= 2, qPrintable(skill.key()));
        else if (hard)
            QVERIFY2(!whole && std::abs(skill.shift) >= 2, qPrintable(skill.key()));
        else
            QVERIFY2(whole && std::abs(skill.shift) <= 1, qPrintable(skill.key()));
        game.controls().cmdVolgende->click();
    }
}

QTEST_MAIN(TestOpMaatScreen)
#include "test_opmaatscreen.moc"
