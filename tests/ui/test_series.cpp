/*
 * Plays complete series of exercises through the real main screen, clicking its buttons and
 * pressing Enter, and compares what the player sees with a model the tests keep alongside. Each
 * test builds its own SeriesGame, so neither settings nor scores carry over from one test to the
 * next. Control runs in a fixed circle: start an exercise, choose a number and an operation, judge
 * it with "Juist ?", then go on with "Volgende" until the series is full. start() and next() hand
 * back the exercise the screen ought to show, and the answers are chosen from that.
 */
#include <QtTest>

#include "core/base/appglobals.h"
#include "core/scores/scoretable.h"
#include "support/seriesgame.h"
#include "ui/common/uifont.h"

class TestSeries : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the font substitutions are in place before
    // a screen is built.
    void initTestCase() { installFontSubstitutions(); }

    // A whole series of ten at each level with every kind of answer: boxes, labels, panels,
    // points, and the score file and list after every judgement; then "Nog eens".
    void wholeSeries_data() {
        // One pass of wholeSeries() runs for each row, with "points" being what a single right
        // answer earns at that level.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("points");
        QTest::newRow("gemakkelijk") << 1 << 1;
        QTest::newRow("iets moeilijker") << 2 << 2;
        QTest::newRow("extra moeilijk") << 3 << 3;
    }
    void wholeSeries() {
        QFETCH(int, level);
        QFETCH(int, points);
        SeriesGame game;
        frmKwaffels& s = *game.screen;
        const MainControls& c = *game.c;
        game.setLevel(level);
        // The new level is only checked after reload(). s and c are bound before it and used after
        // it, so reload() must keep the same screen and controls alive.
        game.reload();
        QCOMPARE(s.series().difficulty(), level);

        // The test's own copy of the top 10, read before play begins. It is brought up to date
        // after each judgement and compared with the file, so it has to start from the same ten
        // rows.
        QList<Row> expectedTable = rowsOf(game.folder.read(DataFile));
        QCOMPARE(expectedTable.size(), 10);

        // Five right and five wrong answers, so a series ends at 5, 10 or 15 points for levels 1,
        // 2 and 3. The number of answers must equal the series length, because the loop expects
        // the end box on the last one. That one is right, so the table is also offered a raised
        // score at the very end.
        const QList<Answer> answers{Answer::Right,
                                    Answer::WrongNumber,
                                    Answer::Right,
                                    Answer::HalfThenWrongNumber,
                                    Answer::Right,
                                    Answer::WrongOperation,
                                    Answer::HalfThenWrongOperation,
                                    Answer::Right,
                                    Answer::WrongNumber,
                                    Answer::Right};
        int score = 0;
        Exercise e = game.start(level);
        QVERIFY(c.cmdStarten->isHidden());
        QVERIFY(!c.cmdStarten->isEnabled());
        QVERIFY(c.img01->isHidden());
        QVERIFY(c.imgControle->isHidden());  // no verdict yet in a new series

        for (int i = 0; i < answers.size(); ++i) {
            // Both random sources must have drawn alike before each exercise. Were one ahead, the
            // expected exercise would no longer be the one on the screen, and the comparisons
            // below would fail for a less obvious reason.
            QCOMPARE(game.twin.drawn, game.random.drawn);
            // The exercise on show.
            QCOMPARE(s.series().exercise().operationCode, e.operationCode);
            QCOMPARE(s.series().exercise().operation, e.operation);
            QCOMPARE(s.series().exercise().factor, e.factor);
            QCOMPARE(s.series().exercise().firstNumber, e.firstNumber);
            QCOMPARE(s.series().exercise().result, e.result);
            QCOMPARE(c.lblGetal1->text(), e.firstNumber);
            QCOMPARE(c.lblGetal2->text(), e.result);
            QCOMPARE(c.lblOperand->text(), QStringLiteral("?"));
            QCOMPARE(c.lblGetal->text(), QStringLiteral("?"));
            // isVisibleTo() asks about visibility relative to the screen, and the message names
            // the widget that failed, which a loop would otherwise hide.
            for (QWidget* w : std::initializer_list<QWidget*>{
                     c.img02, c.lblOpdracht, c.lblOpdracht2, c.lblOpdracht3, c.lblGetal,
                     c.lblGetal1, c.lblGetal2, c.lblOperand, c.lbl1, c.lbl2, c.lblScore,
                     c.lblMaxScore, c.fraBewerking, c.fraGetal1})
                QVERIFY2(w->isVisibleTo(&s), qPrintable(w->objectName()));
            // The panels grow with the level: level 1 has only the first number panel and a
            // narrower operation frame without its fourth button, level 2 adds the second number
            // panel, level 3 the third.
            QCOMPARE(c.cmdOperand[3]->isVisibleTo(&s), level > 1);
            QCOMPARE(c.fraGetal2->isVisibleTo(&s), level > 1);
            QCOMPARE(c.fraGetal3->isVisibleTo(&s), level == 3);
            QCOMPARE(c.fraBewerking->width(), level == 1 ? 185 : 249);
            QVERIFY(c.fraBewerking->isEnabled() && c.fraGetal1->isEnabled());
            if (level > 1) QVERIFY(c.fraGetal2->isEnabled());
            if (level == 3) QVERIFY(c.fraGetal3->isEnabled());
            QVERIFY(c.cmdControle->isHidden());
            if (level == 1)
                QVERIFY(e.operation != ":" && QStringList({"1", "10", "100"}).contains(e.factor));

            // The choice, then "Juist ?" with the Enter key.
            game.answer(e, answers[i]);
            QVERIFY(c.cmdControle->isVisible() && c.cmdControle->isEnabled());
            // Enter goes to the focused control, so the choice has to move the focus to "Juist ?"
            // for the next step to judge anything.
            QCOMPARE(s.focusWidget(), c.cmdControle);
            game.judgeWithEnter();
            QCOMPARE(s.series().exerciseCount(), i + 1);

            const bool right = answers[i] == Answer::Right;
            // Wrong answers leave the score as it was. At level 2 it runs 2, 2, 4, 4, 6, 6, 6, 8,
            // 8, 10.
            if (right) score += points;
            QCOMPARE(s.series().score(), score);
            QCOMPARE(c.lblScore->text(), QString::number(score));
            QCOMPARE(c.lblMaxScore->text(), QString::number(i + 1));
            QVERIFY(c.imgControle->isVisible());
            QVERIFY(samePicture(c.imgControle, right ? c.imgGoed : c.imgFout));
            QCOMPARE(game.effects.played.last(),
                     right ? game.soundEffects->good() : game.soundEffects->wrong());
            // One sound for each judgement. This list is not emptied between exercises, unlike the
            // list of boxes, so it grows with i.
            QCOMPARE(game.effects.played.size(), i + 1);

            const bool last = i + 1 == answers.size();
            // The count holds for this exercise alone because the boxes are cleared further down.
            // The last judgement shows two: the verdict first, then the end box.
            QCOMPARE(game.dialogs.shown.size(), last ? 2 : 1);
            const ScriptedDialogs::Box verdict = game.dialogs.shown.first();
            QCOMPARE(verdict.title,
                     right ? QStringLiteral("PRIMA !") : QStringLiteral("OEPS ! FOUT !"));
            QCOMPARE(verdict.text, right ? RightText : wrongText(e));
            QCOMPARE(verdict.icon, right ? Dialogs::Icon::Information : Dialogs::Icon::Exclamation);
            // A screen reader says the score with the verdict, and again at the end.
            QCOMPARE(verdict.spokenNote, "Je punten: " + QString::number(score));
            // A wrong answer teaches with the place-value chart of the right sum, a right one
            // has none.
            QCOMPARE(verdict.chart.has_value(), !right);
            // A failed QCOMPARE leaves the function, so the chart is known to be there when it is
            // read here.
            if (!right) QVERIFY(verdict.text.contains(verdict.chart->sum));
            if (last) {
                const ScriptedDialogs::Box end = game.dialogs.shown.last();
                QCOMPARE(end.title, QStringLiteral("EINDE VAN DE OEFENING !"));
                QCOMPARE(
                    end.text,
                    QStringLiteral(
                        "Je hebt 10 oefeningen gemaakt.\r\n\r\nKlik op 'Nog eens' of sluit af."));
                QCOMPARE(end.icon, Dialogs::Icon::Information);
                QCOMPARE(end.spokenNote, "Je punten: " + QString::number(score));
            }
            game.dialogs.shown.clear();

            // Judged: the panels are shut until the next exercise.
            for (QGroupBox* panel : {c.fraBewerking, c.fraGetal1, c.fraGetal2, c.fraGetal3})
                QVERIFY(!panel->isEnabled());
            QVERIFY(c.cmdControle->isHidden() && !c.cmdControle->isEnabled());
            const QString chosen = c.lblGetal->text();
            // click() does nothing on a disabled button, and the buttons in a disabled panel are
            // disabled with it, so the chosen number must stay.
            game.numberButton(QStringLiteral("1"))->click();
            QCOMPARE(c.lblGetal->text(), chosen);
            QCOMPARE(c.cmdVolgende->isVisible(), !last);
            QCOMPARE(c.cmdOpnieuw->isVisible(), last);

            // The top 10 after the judgement: file and list.
            offer(expectedTable, {game.session.playerName(), score, level});
            // Compared byte for byte after every judgement, wrong ones included, so the layout of
            // the file counts as well as its values.
            QCOMPARE(game.folder.read(DataFile), bytesOf(expectedTable));
            QVERIFY(game.scores);
            // The list is kept up to date while its window stays hidden.
            QVERIFY(game.scores->isHidden());
            QCOMPARE(game.scoreList()->count(), 10);
            for (int r = 1; r <= 10; ++r)
                QCOMPARE(game.scoreList()->item(r - 1)->text(),
                         FormatScoreLine(
                             r, {expectedTable[r - 1].name, double(expectedTable[r - 1].score),
                                 double(expectedTable[r - 1].level)}));

            // After the last exercise "Volgende" is hidden, so there is nothing to go on to.
            if (!last) e = game.next(level);
        }

        // "Nog eens": back to the start, counters at 0.
        c.cmdOpnieuw->click();
        QVERIFY(c.cmdStarten->isVisible() && c.cmdStarten->isEnabled());
        QCOMPARE(s.series().exerciseCount(), 0);
        QCOMPARE(s.series().score(), 0);
        QCOMPARE(c.lblScore->text(), QStringLiteral("0"));
        for (QWidget* w : std::initializer_list<QWidget*>{c.fraBewerking, c.lblGetal1, c.cmdOpnieuw,
                                                          c.cmdVolgende, c.imgControle})
            QVERIFY(w->isHidden());
        QVERIFY(c.img01->isVisibleTo(&s));
    }

    // The worked example on the screen: the other reading of the sum is just as right, and a
    // pair that only looks alike is not.
    void secondReadingIsRight_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("right");
        // The sum is 45,6 ? ? = 4,56. Both x 0,1 and : 10 give 4,56, while x 10 gives 456.
        QTest::newRow("x 0,1 as drawn") << "x"
                                        << "0,1" << true;
        QTest::newRow(": 10 reads the same") << ":"
                                             << "10" << true;
        QTest::newRow("x 10 does not") << "x"
                                       << "10" << false;
    }
    void secondReadingIsRight() {
        QFETCH(QString, operation);
        QFETCH(QString, number);
        QFETCH(bool, right);
        SeriesGame game;
        game.setLevel(3);
        game.reload();
        // The script must be in place before the click, since starting the series is what draws
        // the picture and the exercise.
        game.random.script = {0.0, 0.1, 0.456, 0.6, 0.6};  // picture, then 45,6 x 0,1
        game.c->cmdStarten->click();
        frmKwaffels& s = *game.screen;
        const MainControls& c = *game.c;
        QCOMPARE(c.lblGetal1->text() + " ? ? = " + c.lblGetal2->text(),
                 QStringLiteral("45,6 ? ? = 4,56"));
        game.operationButton(operation)->click();
        game.numberButton(number)->click();
        c.cmdControle->click();
        // A wrong answer still shows the drawn sum.
        QCOMPARE(game.dialogs.shown.first().text,
                 right ? RightText : wrongText({"45,6", "3", "x", "0,1", "4,56"}));
        // A right answer at level 3 is worth 3 points, whichever reading was chosen.
        QCOMPARE(s.series().score(), right ? 3 : 0);
        QCOMPARE(c.lblScore->text(), QString::number(s.series().score()));
    }

    // A level-3 series of 50 reaches 150 points: the score label widens to show all of it and
    // stays where it was designed.
    void threeDigitScoreShowsWhole() {
        SeriesGame game;
        frmKwaffels& s = *game.screen;
        const MainControls& c = *game.c;
        game.setLevel(3);
        // Fifty right answers at 3 points each make 150, the first three-digit width this test
        // needs.
        game.setLength(50);
        game.reload();
        Exercise e = game.start(3);
        for (int i = 0; i < 50; ++i) {
            game.answer(e, Answer::Right);
            c.cmdControle->click();
            if (i < 49) e = game.next(3);
        }
        QCOMPARE(c.lblScore->text(), QStringLiteral("150"));
        // Only the size may grow. The top left corner stays put.
        QCOMPARE(c.lblScore->pos(), QPoint(640, 472));
        QVERIFY(c.lblScore->width() >= c.lblScore->fontMetrics().horizontalAdvance("150"));
        QVERIFY(c.lblScore->height() >= 41);
    }

    // Only the last click counts; Enter does nothing before a choice or after judging.
    void choicesAndEnter() {
        SeriesGame game;
        frmKwaffels& s = *game.screen;
        const MainControls& c = *game.c;
        const Exercise e = game.start(1);
        // An exercise is on show but nothing is chosen, so the count must stay at 0.
        game.judgeWithEnter();
        QCOMPARE(s.series().exerciseCount(), 0);
        // Clicks a number that is certainly not the factor, then the factor itself, and does the
        // same for the operation. With + 10 the clicks are 1, 10, -, +. The verdict can only be
        // right if the later click replaced the earlier one.
        game.numberButton(e.factor == "1" ? "10" : "1")->click();
        game.numberButton(e.factor)->click();
        game.operationButton(e.operation == "+" ? "-" : "+")->click();
        game.operationButton(e.operation)->click();
        QCOMPARE(c.lblGetal->text(), e.factor);
        QCOMPARE(c.lblOperand->text(), e.operation);
        game.judgeWithEnter();
        QCOMPARE(s.series().exerciseCount(), 1);
        QCOMPARE(game.dialogs.shown.last().title, QStringLiteral("PRIMA !"));
        // "Juist ?" is gone now; the focus went to "Volgende", so Enter goes on.
        QCOMPARE(s.focusWidget(), c.cmdVolgende);
        QVERIFY(c.cmdVolgende->isVisible());
        game.judgeWithEnter();
        ExerciseGenerator::Generate(1, game.twin);
        // The count follows judged exercises, not shown ones, so going on leaves it at 1.
        QCOMPARE(s.series().exerciseCount(), 1);
        QVERIFY(c.cmdVolgende->isHidden() && !c.cmdVolgende->isEnabled());
        QVERIFY(c.imgControle->isVisible());  // the last verdict stays until the next one
    }

    void soundOff() {
        SeriesGame game;
        frmKwaffels& s = *game.screen;
        const MainControls& c = *game.c;
        // Switched off before the exercise is judged. The answer must still earn its point, so
        // sound and score do not depend on each other.
        c.chkGeluid->setChecked(false);
        const Exercise e = game.start(1);
        game.answer(e, Answer::Right);
        c.cmdControle->click();
        QVERIFY(game.effects.played.isEmpty());
        QCOMPARE(s.series().score(), 1);
    }

    // The series length comes from the settings panel; the end box repeats it.
    void seriesOfTwenty() {
        SeriesGame game;
        game.setLength(20);
        game.reload();
        frmKwaffels& s = *game.screen;
        const MainControls& c = *game.c;
        Exercise e = game.start(1);
        for (int i = 0; i < 20; ++i) {
            game.answer(e, Answer::Right);
            c.cmdControle->click();
            if (i < 19) {
                QVERIFY(c.cmdVolgende->isVisible());
                e = game.next(1);
            }
        }
        // The boxes are not cleared in this test, so last() is the end box that follows the
        // twentieth verdict. section() keeps the text before the first line break.
        QCOMPARE(game.dialogs.shown.last().text.section(Crlf, 0, 0),
                 QStringLiteral("Je hebt 20 oefeningen gemaakt."));
        QVERIFY(c.cmdOpnieuw->isVisible() && c.cmdVolgende->isHidden());
        QCOMPARE(s.series().score(), 20);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSeries)
#include "test_series.moc"
