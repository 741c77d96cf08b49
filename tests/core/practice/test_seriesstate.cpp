/*
 * Plays Series against a scripted random source, a test clock and a store that records score
 * offers, and checks what each input does to it. A series runs from reset() through start() to a
 * repeated round of choosing an operation and a number, judge(), offerScore() and next(), until
 * the last judgement ends it. The table test builds a Fixture for each state, applies one input
 * and compares snapshots; the other tests play series by hand. Where a drawn exercise must be
 * known beforehand, a twin random with the same seed repeats the draws, which works only while
 * both sides draw in the same order.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/practice/exercisesource.h"
#include "core/practice/scoreoffer.h"
#include "core/practice/series.h"
#include "support/scriptedrandom.h"
#include "support/testclock.h"

namespace {

using State = Series::State;

// Keeps the offers in the order they arrive, so a test can count them as well as look at the last
// one.
struct RecordingStore : ScoreOffer {
    QList<QPair<int, int>> offers;  // score, level
    void offerScore(int score, int level) override { offers.append({score, level}); }
};

// Exercises "op maat" from a list; a right answer to exercise i is worth its points[i].
struct ListSource : ExerciseSource {
    QList<Exercise> exercises;
    // Runs parallel to exercises and must be at least as long, because points() uses the position
    // found there as its index here.
    QList<int> points_;
    // One entry per startSeries() call, so the size tells how often a series was announced and the
    // value how long it was to be.
    QList<int> starts;
    int given = 0;
    void startSeries(int length) override { starts.append(length); }
    // Wraps round at the end: with three exercises the fourth call gives the first again. The list
    // must not be empty, since the remainder by zero is undefined. given is not wrapped, so it
    // stays the total number of exercises asked for.
    Exercise nextExercise(RandomSource&) override { return exercises[given++ % exercises.size()]; }
    // The lookup goes by first number alone, so the exercises in a list need different first
    // numbers; of two alike, the earlier one's points would count. An exercise that is not in the
    // list is worth 0.
    int points(const Exercise& e) const override {
        for (qsizetype i = 0; i < exercises.size(); ++i)
            if (exercises[i].firstNumber == e.firstNumber) return points_[i];
        return 0;
    }
};

// Fills Exercise by position, with the second member left empty. Since the values are all strings,
// a change in the member order of Exercise would still compile here but put the texts in the wrong
// members.
Exercise sum(const char* first, const char* op, const char* factor, const char* result) {
    return {QString::fromLatin1(first), QString(), QString::fromLatin1(op),
            QString::fromLatin1(factor), QString::fromLatin1(result)};
}

// The inputs of the state table. The two "not offered" ones hold for level 1 only, the level every
// Fixture plays at: there ":" and "0,1" are refused, while a higher level may take them.
enum class Input {
    Start,
    Operation,
    OperationNotOffered,
    Number,
    NumberNotOffered,
    Judge,
    Next,
    OfferScore,
    Reset
};

// A series at level 1 brought into the given state; "Ended" is a series of one exercise.
struct Fixture {
    // The members before series must stay before it: members are built in the order of
    // declaration, and series is given these three in its initializer. They are also destroyed
    // after it.
    ScriptedRandom random{7};
    RecordingStore store;
    TestClock clock;
    Series series{random, store, clock};

    // Walks the normal route and stops at the state asked for, so each state is reached by real
    // inputs and not set from outside. "+" and "1" need not be the right answer; a wrong one is
    // judged too and leads to the same state.
    explicit Fixture(State state) {
        // With a length of 1 the judgement below is also the last one and leads to Ended; with 10
        // the same steps stop at Judged.
        series.reset(1, state == State::Ended ? 1 : 10);
        if (state == State::NoSeries) return;
        series.start();
        if (state == State::AwaitingChoice) return;
        series.chooseOperation(QStringLiteral("+"));
        series.chooseNumber(QStringLiteral("1"));
        if (state == State::ChoiceMade) return;
        series.judge(1);
        // Uses up the one offer this judgement allows, so that Input::OfferScore is a second offer
        // in Judged and Ended and must be refused there.
        series.offerScore();
    }

    // Returns whether the series took the input. The operation and number differ from the "+" and
    // "1" of the constructor, so in ChoiceMade they really change the line.
    bool apply(Input input) {
        switch (input) {
            case Input::Start:
                return series.start();
            case Input::Operation:
                return series.chooseOperation(QStringLiteral("x"));
            case Input::OperationNotOffered:
                return series.chooseOperation(QStringLiteral(":"));
            case Input::Number:
                return series.chooseNumber(QStringLiteral("100"));
            case Input::NumberNotOffered:
                return series.chooseNumber(QStringLiteral("0,1"));
            case Input::Judge:
                // judge() hands back a verdict or nothing; only whether there is one matters here.
                return series.judge(1).has_value();
            case Input::Next:
                return series.next();
            case Input::OfferScore:
                return series.offerScore();
            case Input::Reset:
                // reset() is taken in every state, so it counts as taken without asking. It goes
                // back to level 1 and length 10, also from the series of one.
                series.reset(1, 10);
                return true;
        }
        return false;
    }
};

// Everything an ignored input must leave as it was.
struct Snapshot {
    // drawn and offers belong to the random source and the store, not to the series: an ignored
    // input could leave the series itself unchanged and still have used up a draw or passed on a
    // score.
    State state;
    int count, score, drawn, offers;
    QString line;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Fixture& f) {
    // The values follow the member order of Snapshot. The size needs its cast, because braces do
    // not allow the narrowing from qsizetype to int.
    return {f.series.state(),
            f.series.exerciseCount(),
            f.series.score(),
            f.random.drawn,
            static_cast<int>(f.store.offers.size()),
            f.series.exerciseLine()};
}

}  // namespace

// The test tables store their values by meta type, so both enums must be declared as such before
// addColumn and QFETCH use them, and outside any namespace.
Q_DECLARE_METATYPE(Series::State)
Q_DECLARE_METATYPE(Input)

class TestSeriesState : public QObject {
    Q_OBJECT
private slots:
    // Every input in every state: what is taken and where it leads; what is not taken changes
    // nothing at all, draws nothing and offers nothing to the top 10.
    void everyInputInEveryState_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<Input>("input");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<State>("after");
        const QList<QPair<State, const char*>> states{{State::NoSeries, "no series"},
                                                      {State::AwaitingChoice, "awaiting"},
                                                      {State::ChoiceMade, "choice made"},
                                                      {State::Judged, "judged"},
                                                      {State::Ended, "ended"}};
        const QList<QPair<Input, const char*>> inputs{
            {Input::Start, "Starten"},
            {Input::Operation, "operation"},
            {Input::OperationNotOffered, "operation not offered"},
            {Input::Number, "number"},
            {Input::NumberNotOffered, "number not offered"},
            {Input::Judge, "Juist ?"},
            {Input::Next, "Volgende"},
            {Input::OfferScore, "second score offer"},
            {Input::Reset, "set-up"}};
        // Five states by nine inputs give 45 rows, named like "judged, Volgende", so a failure
        // names the pair at once.
        for (const auto& [state, stateName] : states) {
            for (const auto& [input, inputName] : inputs) {
                // Refused is the starting point: a pair that no branch below picks out keeps false
                // and its own state. That covers the not offered choices and the second score
                // offer in every state.
                bool taken = false;
                State after = state;
                if (input == Input::Reset) {
                    taken = true;
                    after = State::NoSeries;
                } else if (input == Input::Start) {
                    taken = state == State::NoSeries;
                    if (taken) after = State::AwaitingChoice;
                } else if (input == Input::Operation || input == Input::Number) {
                    // One part alone leaves the exercise awaiting the other.
                    taken = state == State::AwaitingChoice || state == State::ChoiceMade;
                } else if (input == Input::Judge) {
                    // Leads to Judged and not to Ended, since a fixture in ChoiceMade has judged
                    // none of its ten exercises yet.
                    taken = state == State::ChoiceMade;
                    if (taken) after = State::Judged;
                } else if (input == Input::Next) {
                    // Ended is left out: after the last exercise there is no next one, and only a
                    // reset leads on.
                    taken = state == State::Judged;
                    if (taken) after = State::AwaitingChoice;
                }
                QTest::addRow("%s, %s", stateName, inputName) << state << input << taken << after;
            }
        }
    }
    void everyInputInEveryState() {
        QFETCH(State, state);
        QFETCH(Input, input);
        QFETCH(bool, taken);
        QFETCH(State, after);
        Fixture f(state);
        // Makes sure the fixture got where the row says; otherwise the checks below would speak
        // about another state.
        QCOMPARE(f.series.state(), state);
        const Snapshot before = snapshot(f);
        // Set up after the fixture is built, so the signals of its own steps are not counted.
        QSignalSpy changed(&f.series, &Series::changed);
        QCOMPARE(f.apply(input), taken);
        QCOMPARE(f.series.state(), after);
        if (!taken) {
            QVERIFY(snapshot(f) == before);
            QCOMPARE(changed.count(), 0);
        } else {
            // Exactly one signal for a taken input, also for a reset of a series that had not
            // started and for a choice that leaves the state as it was.
            QCOMPARE(changed.count(), 1);
        }
    }

    // Which buttons a level puts on the screen, and so which choices it takes.
    void offersByLevel_data() {
        QTest::addColumn<int>("level");
        // Only whether this is empty counts: it says if ":" is offered. The other three operations
        // are expected at every level.
        QTest::addColumn<QString>("division");
        QTest::addColumn<QString>("numbers");  // the offered captions
        QTest::newRow("gemakkelijk") << 1 << ""
                                     << "1 10 100";
        QTest::newRow("iets moeilijker") << 2 << ":"
                                         << "1 10 100 1000 10000 100000";
        QTest::newRow("extra moeilijk") << 3 << ":"
                                        << "1 10 100 1000 10000 100000 0,1 0,01 0,001";
        QTest::newRow("op maat") << 4 << ":"
                                 << "1 10 100 1000 10000 100000 0,1 0,01 0,001";
    }
    void offersByLevel() {
        QFETCH(int, level);
        QFETCH(QString, division);
        QFETCH(QString, numbers);
        ScriptedRandom random;
        RecordingStore store;
        TestClock clock;
        Series series(random, store, clock);
        // No start() follows: what is offered is settled by the level as soon as the series is set
        // up.
        series.reset(level, 10);
        for (const QString& op : {"+", "-", "x"}) QVERIFY(series.offersOperation(op));
        QCOMPARE(series.offersOperation(QStringLiteral(":")), !division.isEmpty());
        const QStringList all =
            QStringLiteral("1 10 100 1000 10000 100000 0,1 0,01 0,001").split(' ');
        // Goes through all nine captions, so a number too many fails as well as one too few. The
        // split list is compared by whole captions; in the bare text "1" would also be found
        // inside "10".
        for (const QString& n : all)
            QCOMPARE(series.offersNumber(n), numbers.split(' ').contains(n));
        // Near misses, which show that captions are matched to the letter: a point for the comma,
        // a capital X, a space behind the 10, and the "?" that stands in the line for an open
        // part.
        for (const QString& odd : {"", "?", "1000000", "0.1", "X", "*", "10 "}) {
            QVERIFY(!series.offersNumber(odd));
            QVERIFY(!series.offersOperation(odd));
        }
    }

    // A whole series of three: draws in the screen's order, the line, verdicts, points, the
    // end box and one score offer after each judgement.
    void seriesOfThree() {
        ScriptedRandom random(11);
        // Given the same seed and asked for the same draws in the same order, it tells beforehand
        // what the series will show.
        ScriptedRandom twin(11);
        RecordingStore store;
        TestClock clock;
        Series series(random, store, clock);
        series.reset(3, 3);
        QVERIFY(series.exerciseLine().isEmpty());
        QVERIFY(series.start());
        // start() draws the picture before the first exercise. The twin has to make this draw here
        // too, or each exercise below would come from the wrong draw.
        QCOMPARE(series.pictureNumber(), twin.draw(8, 1));
        int score = 0;
        for (int i = 0; i < 3; ++i) {
            // Drawn once per round: next() takes an exercise and no new picture, or the twin would
            // fall behind from the second round on.
            const Exercise e = ExerciseGenerator::Generate(3, twin);
            QCOMPARE(series.exercise().firstNumber, e.firstNumber);
            QCOMPARE(series.exercise().result, e.result);
            QCOMPARE(series.exerciseLine(), e.firstNumber + " ? ? = " + e.result);
            // Only the second of the three exercises is answered wrong.
            const bool right = i != 1;
            // Differs from the right factor whatever was drawn: "10" if that factor is "1",
            // otherwise "1". The operation stays right, so the number alone makes the answer
            // wrong.
            const QString wrong = e.factor == QLatin1String("1") ? "10" : "1";
            QVERIFY(series.chooseNumber(right ? e.factor : wrong));
            QVERIFY(series.chooseOperation(e.operation));
            if (right)
                QCOMPARE(series.exerciseLine(),
                         e.firstNumber + " " + e.operation + " " + e.factor + " = " + e.result);
            const auto verdict = series.judge(i + 1);  // the option at judging sets the points
            QVERIFY(verdict);
            QCOMPARE(verdict->right, right);
            QCOMPARE(verdict->points, right ? i + 1 : 0);
            // The verdicts are worth 1, 0 and 3 points, so the score runs 1, 1, 4.
            score += verdict->points;
            QCOMPARE(verdict->box.title, right ? "PRIMA !" : "OEPS ! FOUT !");
            if (!right)
                QVERIFY(verdict->box.text.contains(e.firstNumber + " " + e.operation + " " +
                                                   e.factor + " = " + e.result));
            // The end box comes with the third judgement only, in the same verdict as the box for
            // the answer itself.
            QCOMPARE(verdict->end.has_value(), i == 2);
            QCOMPARE(series.exerciseCount(), i + 1);
            QCOMPARE(series.score(), score);
            QCOMPARE(series.hasVerdict(), true);
            QCOMPARE(series.lastRight(), right);
            // i offers so far, one for each earlier exercise: judge() itself offers nothing.
            QCOMPARE(store.offers.size(), i);  // not before the screen asks, after the boxes
            QVERIFY(series.offerScore());
            QVERIFY(!series.offerScore());
            // The wrong answer is followed by an offer too, with the score unchanged: the store
            // gets (1, 3), (1, 3) and (4, 3).
            QCOMPARE(store.offers.last(), qMakePair(score, 3));
            if (i < 2) QVERIFY(series.next());
        }
        QCOMPARE(series.state(), State::Ended);
        QCOMPARE(series.judge(1).has_value(), false);
        // Equal totals show that choosing, judging and offering drew nothing.
        QCOMPARE(random.drawn, twin.drawn);
        // Setting up again clears the score, the count and the last verdict of the series just
        // played.
        series.reset(3, 3);
        QCOMPARE(series.score(), 0);
        QCOMPARE(series.exerciseCount(), 0);
        QVERIFY(!series.hasVerdict());
    }

    // Op maat: the exercises and their points come from the source; the points follow the
    // option at judging as at the fixed levels, and the top 10 gets level 4.
    void opMaatSeries() {
        ScriptedRandom random(5);
        RecordingStore store;
        ListSource source;
        // Three different first numbers, as the lookup in points() needs.
        source.exercises = {sum("37", "x", "10", "370"), sum("45,6", "x", "0,1", "4,56"),
                            sum("7000", ":", "1000", "7")};
        source.points_ = {1, 3, 2};
        TestClock clock;
        Series series(random, store, clock);
        series.setExerciseSource(&source);
        series.reset(4, 3);
        QVERIFY(series.start());
        // The source hears of the series once, with its full length, at the start.
        QCOMPARE(source.starts, QList<int>{3});
        // The second answer divides where the exercise multiplies: 45,6 : 10 and 45,6 x 0,1 are
        // both 4,56, so it is right as well.
        const QList<QStringList> answers = {{"x", "10"}, {":", "10"}, {":", "1000"}};
        const QList<int> options = {4, 4, 2};
        const QList<int> points = {1, 3, 2};  // ": 10" is the other true reading of "x 0,1"
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(series.exercise().firstNumber, source.exercises[i].firstNumber);
            QVERIFY(series.chooseOperation(answers[i][0]));
            QVERIFY(series.chooseNumber(answers[i][1]));
            const auto verdict = series.judge(options[i]);
            QVERIFY(verdict && verdict->right);
            QCOMPARE(verdict->points, points[i]);
            series.offerScore();
            // The level offered is the one set by reset(), not the option at judging: the third
            // answer is judged at option 2 and still goes to the store as level 4.
            QCOMPARE(store.offers.last().second, 4);
            if (i < 2) QVERIFY(series.next());
        }
        QCOMPARE(series.score(), 6);
        QCOMPARE(series.state(), State::Ended);
        // The fixed levels never ask the source.
        series.reset(2, 3);
        series.start();
        // Still the three exercises of the first series, although the second one has drawn its own
        // by now.
        QCOMPARE(source.given, 3);
        QCOMPARE(source.starts.size(), 1);
    }

    // Without a source, op maat plays as level 3 with 3 points.
    void opMaatWithoutSource() {
        ScriptedRandom random(11);
        ScriptedRandom twin(11);
        RecordingStore store;
        TestClock clock;
        Series series(random, store, clock);
        series.reset(4, 10);
        series.start();
        // Skips the picture draw, so that the twin stands at the first exercise.
        twin.draw(8, 1);
        const Exercise e = ExerciseGenerator::Generate(3, twin);
        QCOMPARE(series.exercise().firstNumber, e.firstNumber);
        QCOMPARE(series.exercise().result, e.result);
        series.chooseOperation(e.operation);
        series.chooseNumber(e.factor);
        QCOMPARE(series.judge(4)->points, 3);
    }

    // Each judged answer is told once, with the choice as made, before the state moves on.
    void judgedAnswerIsReported() {
        ScriptedRandom random(5);
        RecordingStore store;
        TestClock clock;
        Series series(random, store, clock);
        series.reset(2, 2);
        QList<JudgedAnswer> told;
        // The state as the slot sees it. The lambda is called directly from within judge(), so
        // this is the state before the judgement changes it.
        QList<State> statesThen;
        connect(&series, &Series::answerJudged, [&](const JudgedAnswer& answer) {
            told.append(answer);
            statesThen.append(series.state());
        });
        series.start();
        const QDateTime firstShown = clock.now();
        const Exercise first = series.exercise();
        clock.advanceMs(4200);
        series.chooseOperation(first.operation);
        series.chooseNumber(first.factor);
        series.judge(3);  // the points of the option at judging, the series' own level
        // The pause between judging and next() belongs to neither answer: the second exercise
        // appears at 4200 + 1000 = 5200 ms and is judged 700 ms later.
        clock.advanceMs(1000);
        series.next();
        const Exercise second = series.exercise();
        const QString wrongOperation = second.operation == QLatin1String("+") ? "-" : "+";
        clock.advanceMs(700);
        series.chooseNumber(second.factor);
        series.chooseOperation(wrongOperation);
        series.judge(2);
        // The series of two has ended, so this request is refused and must not be told either.
        QCOMPARE(series.judge(2).has_value(), false);
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[0].exercise.firstNumber, first.firstNumber);
        QCOMPARE(told[0].exercise.result, first.result);
        QCOMPARE(told[0].chosenOperation, first.operation);
        QCOMPARE(told[0].chosenNumber, first.factor);
        QVERIFY(told[0].right);
        QVERIFY(told[0].reading == Reading::Drawn);
        QCOMPARE(told[0].points, 3);
        // The level of the series, although the points above came from option 3.
        QCOMPARE(told[0].level, 2);
        QVERIFY(told[0].skill == Skill::of(first));
        QVERIFY(!told[0].mistake);
        // Timed from the showing of the exercise to the judging.
        QCOMPARE(told[0].shownAt, firstShown);
        QCOMPARE(told[0].takenMs, qint64(4200));
        QCOMPARE(statesThen[0], State::ChoiceMade);
        QCOMPARE(told[1].chosenOperation, wrongOperation);
        QCOMPARE(told[1].chosenNumber, second.factor);
        QVERIFY(!told[1].right);
        QVERIFY(told[1].reading == Reading::None);
        QCOMPARE(told[1].points, 0);
        QVERIFY(told[1].mistake == Mistakes::of(second, wrongOperation, second.factor));
        // Needed beside the comparison above, which would also hold if both sides had no mistake
        // at all.
        QVERIFY(told[1].mistake.has_value());
        QCOMPARE(told[1].shownAt, firstShown.addMSecs(5200));
        QCOMPARE(told[1].takenMs, qint64(700));
        QCOMPARE(statesThen[1], State::ChoiceMade);
        QCOMPARE(series.state(), State::Ended);
    }

    // Half an answer is never judged, in whichever order the parts come and however often the
    // request is made; the other part keeps its "?" until it is chosen, and then "Juist ?" is on
    // offer.
    void halfAnswerIsNeverJudged_data() {
        QTest::addColumn<bool>("operationFirst");
        QTest::newRow("operation first") << true;
        QTest::newRow("number first") << false;
    }
    void halfAnswerIsNeverJudged() {
        QFETCH(bool, operationFirst);
        ScriptedRandom random;
        RecordingStore store;
        TestClock clock;
        Series series(random, store, clock);
        series.reset(1, 10);
        series.start();
        // The parts chosen below come from the exercise itself, so it is the missing half and not
        // a wrong one that stops the judging.
        const Exercise e = series.exercise();
        QVERIFY(operationFirst ? series.chooseOperation(e.operation)
                               : series.chooseNumber(e.factor));
        QCOMPARE(series.state(), State::AwaitingChoice);
        QCOMPARE(series.operationChosen(), operationFirst);
        QCOMPARE(series.numberChosen(), !operationFirst);
        QCOMPARE(series.exerciseLine(), operationFirst
                                            ? e.firstNumber + " " + e.operation + " ? = " + e.result
                                            : e.firstNumber + " ? " + e.factor + " = " + e.result);
        QSignalSpy judged(&series, &Series::answerJudged);
        // A refusal must leave no trace, whichever option it is asked with: no signal, no exercise
        // counted, no score to offer.
        for (int level = 1; level <= 3; ++level) QVERIFY(!series.judge(level));
        // Changing the part already chosen still leaves half an answer.
        QVERIFY(operationFirst ? series.chooseOperation(QStringLiteral("-"))
                               : series.chooseNumber(QStringLiteral("100")));
        QVERIFY(!series.judge(1));
        QCOMPARE(judged.count(), 0);
        QCOMPARE(series.exerciseCount(), 0);
        QVERIFY(!series.offerScore());
        QVERIFY(store.offers.isEmpty());

        QVERIFY(operationFirst ? series.chooseNumber(e.factor)
                               : series.chooseOperation(e.operation));
        QCOMPARE(series.state(), State::ChoiceMade);
        QVERIFY(series.bothChosen());
        // The earlier refusals have not used up the exercise: once complete, it is judged and
        // counted once.
        QVERIFY(series.judge(1));
        QCOMPARE(judged.count(), 1);
        QCOMPARE(series.exerciseCount(), 1);
    }
};

// Expands to a main() with a QCoreApplication, so the tests need no display. The .moc file is
// included because the class with Q_OBJECT stands in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSeriesState)
#include "test_seriesstate.moc"
