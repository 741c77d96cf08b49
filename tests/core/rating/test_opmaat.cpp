#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>

#include "core/history/historydatabase.h"
#include "core/history/historyratingstore.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/levels.h"
#include "core/practice/practicefocus.h"
#include "core/practice/scoreoffer.h"
#include "core/practice/series.h"
#include "core/practice/skill.h"
#include "core/practice/skilllevel.h"
#include "core/rating/opmaat.h"
#include "core/rating/rating.h"
#include "core/rating/skillprior.h"
#include "support/memoryratings.h"
#include "support/rawsqlite.h"
#include "support/scriptedrandom.h"
#include "support/simulatedlearner.h"
#include "support/testclock.h"

namespace {

struct NoScores : ScoreOffer {
    void offerScore(int, int) override {}
};

Exercise sum(const QString& text) {
    const QStringList p = text.split(' ');  // "45,6 x 0,1 = 4,56"
    Exercise e;
    e.firstNumber = p[0];
    e.operation = p[1];
    e.factor = p[2];
    e.result = p[4];
    return e;
}

// A game's series with op maat beside it, keeping the ratings in `store` (in memory of its own
// when none is given).
struct Game {
    ScriptedRandom random;
    TestClock& clock;
    NoScores scores;
    MemoryRatings own;
    Series series{random, scores, clock};
    OpMaat opMaat;

    explicit Game(TestClock& c, quint32 seed = 1, const QString& child = "Noor",
                  RatingStore* store = nullptr)
        : random(seed),
          clock(c),
          opMaat(series, store ? store : &own, c, random, [child] { return child; }) {
        series.setExerciseSource(&opMaat);
        QObject::connect(&series, &Series::answerJudged, &opMaat, &OpMaat::answerJudged);
    }
    ~Game() { series.setExerciseSource(nullptr); }

    // One exercise answered right (with the drawn pair) or wrong, after the given time.
    void answer(bool right, qint64 ms = 4000) {
        const Exercise e = series.exercise();
        clock.advanceMs(ms);
        series.chooseOperation(e.operation);
        series.chooseNumber(right ? e.factor : (e.factor == "10" ? "100" : "10"));
        const auto verdict = series.judge(series.difficulty());
        QVERIFY(verdict && verdict->right == right);
        series.offerScore();
        if (series.state() == Series::State::Judged) series.next();
    }

    // A whole series; the skills of its exercises in order.
    QList<Skill> play(int level, int length, const std::function<bool(int)>& right) {
        series.reset(level, length);
        series.start();
        QList<Skill> skills;
        for (int i = 0; i < length; ++i) {
            skills.append(*Skill::of(series.exercise()));
            answer(right(i));
        }
        return skills;
    }
};

}  // namespace

class TestOpMaat : public QObject {
    Q_OBJECT
private slots:
    void skillsOfExercises_data();
    void skillsOfExercises();
    void lowestLevelAsTheGeneratorDraws();
    void easiestAndHardest();
    void extremeChildren_data();
    void extremeChildren();
    void threeInFourOnTheGamesSkills_data();
    void threeInFourOnTheGamesSkills();
    void exercisesOfTheChosenSkill();
    void fastAnswersCountMore();
    void ratingsSurviveARestart();
    void fixedLevelsAsBefore_data();
    void fixedLevelsAsBefore();
    void predictedShares();
    void withoutAHistory();
    void focusOfTheTeacher_data();
    void focusOfTheTeacher();
    void focusOverOrAbsent_data();
    void focusOverOrAbsent();
};

// The skill of a sum, the points a right answer earns op maat (the lowest level that draws
// it) and its starting difficulty; both readings of a sum (x 0,1 and : 10) are one skill.
void TestOpMaat::skillsOfExercises_data() {
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("start");
    const auto row = [](const char* text, const char* key, int points, double start) {
        QTest::newRow(text) << text << key << points << start;
    };
    row("37 x 10 = 370", "md.up.1.ww", 1, -1.0);
    row("37 x 100 = 3700", "md.up.2.ww", 1, -0.5);
    row("37 x 1 = 37", "md.up.0.ww", 1, -0.8);
    row("370 : 10 = 37", "md.down.1.ww", 2, -1.0);
    row("7000 : 1000 = 7", "md.down.3.ww", 2, 0.0);
    row("7000 x 0,001 = 7", "md.down.3.ww", 2, 0.0);
    row("7 x 1000 = 7000", "md.up.3.ww", 2, 0.0);
    row("100 x 100000 = 10000000", "md.up.5.ww", 2, 1.0);
    row("45,6 x 0,1 = 4,56", "md.down.1.dd", 3, 0.7);
    row("45,6 : 10 = 4,56", "md.down.1.dd", 3, 0.7);
    row("37 x 0,1 = 3,7", "md.down.1.wd", 3, 0.3);
    row("37 : 10 = 3,7", "md.down.1.wd", 3, 0.3);
    row("0,0025 : 0,01 = 0,25", "md.up.2.dd", 3, 0.5);
    row("0,0025 x 100 = 0,25", "md.up.2.dd", 3, 0.5);
    row("0,17 x 100 = 17", "md.up.2.dw", 3, 0.1);
    row("45 : 100000 = 0,00045", "md.down.5.wd", 3, 2.3);
    row("37 + 10 = 47", "as.up.1.ww", 1, -0.7);
    row("68 - 10 = 58", "as.down.1.ww", 1, -0.7);
    row("37 + 10000 = 10037", "as.up.4.ww", 2, 0.05);
    row("3,07 + 100 = 103,07", "as.up.2.dd", 3, 0.55);
    row("99,999 + 0,001 = 100", "as.up.-3.dw", 3, 0.4);
    row("45,6 + 0,1 = 45,7", "as.up.-1.dd", 3, 0.3);
}

void TestOpMaat::skillsOfExercises() {
    QFETCH(QString, sum);
    QFETCH(QString, key);
    QFETCH(int, points);
    QFETCH(double, start);
    const std::optional<Skill> skill = Skill::of(::sum(sum));
    QVERIFY(skill);
    QCOMPARE(skill->key(), key);
    QCOMPARE(SkillLevel::Lowest(*skill), points);
    QVERIFY2(std::abs(SkillPrior::InitialDifficulty(*skill) - start) < 1e-12,
             qPrintable(QString::number(SkillPrior::InitialDifficulty(*skill))));
    ScriptedRandom random;
    TestClock clock;
    QTemporaryDir dir;
    Game game(clock);
    QCOMPARE(game.opMaat.points(::sum(sum)), points);
}

// The lowest level of every skill is the lowest level the generator draws it at.
void TestOpMaat::lowestLevelAsTheGeneratorDraws() {
    std::map<QString, int> lowest;
    ScriptedRandom random(4);
    for (int level = 3; level >= 1; --level)
        for (int i = 0; i < 30000; ++i)
            lowest[Skill::of(ExerciseGenerator::Generate(level, random))->key()] = level;
    for (const Skill& skill : Skill::all()) {
        const auto seen = lowest.find(skill.key());
        if (seen == lowest.end()) continue;  // too rare for this many draws: level 3 only
        QVERIFY2(SkillLevel::Lowest(skill) == seen->second, qPrintable(skill.key()));
    }
    QVERIFY(lowest.size() >= 55);
    for (const auto& [key, level] : lowest)
        QVERIFY2(Skill::all().contains(*Skill::fromKey(key)), qPrintable(key));
}

// Before any answer x 10 and : 10 with whole numbers are the easiest skills; the hardest all
// have decimals or large shifts.
void TestOpMaat::easiestAndHardest() {
    QList<Skill> skills = Skill::all();
    std::stable_sort(skills.begin(), skills.end(), [](const Skill& a, const Skill& b) {
        return SkillPrior::InitialDifficulty(a) < SkillPrior::InitialDifficulty(b);
    });
    QCOMPARE(skills[0].key(), "md.up.1.ww");
    QCOMPARE(skills[1].key(), "md.down.1.ww");
    for (int i = 2; i < skills.size(); ++i)
        QVERIFY(SkillPrior::InitialDifficulty(skills[i]) >
                SkillPrior::InitialDifficulty(skills[1]));
    for (qsizetype i = skills.size() - 8; i < skills.size(); ++i)
        QVERIFY2(
            skills[i].pattern != Skill::Pattern::WholeToWhole && std::abs(skills[i].shift) >= 2,
            qPrintable(skills[i].key()));
}

void TestOpMaat::extremeChildren_data() {
    QTest::addColumn<bool>("right");
    QTest::newRow("always right") << true;
    QTest::newRow("always wrong") << false;
}

// A child who is always right soon gets decimals and large shifts; one who is always wrong
// soon gets x 10 and : 10 with whole numbers.
void TestOpMaat::extremeChildren() {
    QFETCH(bool, right);
    QTemporaryDir dir;
    TestClock clock;
    Game game(clock, 3);
    const QList<Skill> skills = game.play(Levels::OpMaat, 30, [&](int) { return right; });
    int easiest = 0;
    for (int i = 10; i < skills.size(); ++i) {
        const Skill& s = skills[i];
        if (right) {
            QVERIFY2(s.pattern != Skill::Pattern::WholeToWhole && std::abs(s.shift) >= 2,
                     qPrintable(s.key()));
        } else {
            // While x 10 and : 10 wait to come back, the next easiest fill in: x 1, + and -
            // with 1 and 10.
            QVERIFY2(s.pattern == Skill::Pattern::WholeToWhole && std::abs(s.shift) <= 1,
                     qPrintable(s.key()));
            easiest += s.family == Skill::Family::MulDiv && s.shift == 1;
        }
    }
    if (!right) QVERIFY2(easiest >= 10, qPrintable(QString::number(easiest)));
}

void TestOpMaat::threeInFourOnTheGamesSkills_data() {
    QTest::addColumn<double>("theta");
    for (const double theta : {0.5, 1.0, 1.5, 2.0, 2.5}) QTest::addRow("theta %g", theta) << theta;
}

// Simulated children of known ability on the game's own skills, whose true difficulties are
// their starting ones, each a series of 50 op maat through the series as the main screen plays
// it (no history: every child starts new): about three right in four over answers 11 to 50,
// whatever her level. (The game's skills span about -1 to 2 logits, so a child below 0.5 gets
// less even on x 10, and one above 2.5 more even on the hardest sums.)
void TestOpMaat::threeInFourOnTheGamesSkills() {
    QFETCH(double, theta);
    constexpr int Children = 40;
    constexpr int Length = 50;
    constexpr int FirstCounted = 11;
    int right = 0;
    for (int child = 0; child < Children; ++child) {
        TestClock clock;
        ScriptedRandom random(100 + child);
        NoScores scores;
        Series series(random, scores, clock);
        OpMaat opMaat(series, nullptr, clock, random, [] { return QStringLiteral("Noor"); });
        QObject::connect(&series, &Series::answerJudged, &opMaat, &OpMaat::answerJudged);
        series.setExerciseSource(&opMaat);
        SimulatedLearner learner(theta);
        series.reset(Levels::OpMaat, Length);
        series.start();
        for (int i = 1; i <= Length; ++i) {
            const Exercise e = series.exercise();
            const auto answer =
                learner.answer(SkillPrior::InitialDifficulty(*Skill::of(e)), random);
            clock.advanceMs(qint64(answer.seconds * 1000));
            series.chooseOperation(e.operation);
            series.chooseNumber(answer.right ? e.factor : (e.factor == "10" ? "100" : "10"));
            QCOMPARE(series.judge(Levels::OpMaat)->right, answer.right);
            if (i >= FirstCounted) right += answer.right;
            series.next();
        }
        series.setExerciseSource(nullptr);
    }
    const double share = double(right) / (Children * (Length - FirstCounted + 1));
    QVERIFY2(std::abs(share - Rating::TargetSuccess) <= 0.04, qPrintable(QString::number(share)));
}

// Op maat's exercises are fresh sums of the skill chosen, and never of the same skill twice in
// a row.
void TestOpMaat::exercisesOfTheChosenSkill() {
    QTemporaryDir dir;
    TestClock clock;
    Game game(clock, 8);
    game.series.reset(Levels::OpMaat, 50);
    game.series.start();
    std::optional<Skill> previous;
    QSet<QString> sums;
    for (int i = 0; i < 50; ++i) {
        const Exercise e = game.series.exercise();
        QCOMPARE(Skill::of(e), game.opMaat.currentSkill());
        QVERIFY(Skill::of(e) != previous || i == 0);
        previous = Skill::of(e);
        sums.insert(e.firstNumber + e.operation + e.factor);
        game.answer(i % 4 != 0);
    }
    QVERIFY(sums.size() >= 40);
}

// The score counts speed: a right answer in 3 s moves her rating more than one in 27 s, and
// one after 30 s counts as a guess.
void TestOpMaat::fastAnswersCountMore() {
    QList<double> after;
    for (const qint64 ms : {3000, 27000, 45000}) {
        QTemporaryDir dir;
        TestClock clock;
        Game game(clock);
        game.series.reset(Levels::OpMaat, 10);
        game.series.start();
        const Skill skill = *game.opMaat.currentSkill();
        const double beta =
            game.opMaat.ratings().model().difficulty(game.opMaat.ratings().index(skill));
        game.answer(true, ms);
        const double s = Rating::Score(true, ms / 1000.0);
        QVERIFY(std::abs(game.opMaat.ratings().model().ability() -
                         (s - Rating::ExpectedScore(-beta))) < 1e-9);
        after.append(game.opMaat.ratings().model().ability());
    }
    QVERIFY(after[0] > after[1]);
    QVERIFY(after[2] < 0);  // a beta below 0 expected more than a guess
}

// The child's rating and the skills' are in the history after every answer, and the next run
// starts from them; another child starts at 0 on the same skills.
void TestOpMaat::ratingsSurviveARestart() {
    MemoryRatings kept;
    TestClock clock;
    double ability = 0;
    int answers = 0;
    QList<double> difficulties;
    {
        Game game(clock, 5, "Noor", &kept);
        game.play(Levels::OpMaat, 20, [](int i) { return i % 3 != 0; });
        game.play(2, 10, [](int i) { return i % 2 == 0; });  // the fixed levels rate too
        ability = game.opMaat.ratings().model().ability();
        answers = game.opMaat.ratings().model().abilityAnswers();
        difficulties = game.opMaat.ratings().model().difficulties();
    }
    QCOMPARE(answers, 30);
    QVERIFY(difficulties != SkillRatings().model().difficulties());
    {
        Game game(clock, 6, "Noor", &kept);
        game.series.reset(Levels::OpMaat, 10);
        game.series.start();
        QCOMPARE(game.opMaat.ratings().model().ability(), ability);
        QCOMPARE(game.opMaat.ratings().model().abilityAnswers(), answers);
        QCOMPARE(game.opMaat.ratings().model().difficulties(), difficulties);
    }
    {
        Game game(clock, 6, "Sem", &kept);
        game.series.reset(Levels::OpMaat, 10);
        game.series.start();
        QCOMPARE(game.opMaat.ratings().model().ability(), 0.0);
        QCOMPARE(game.opMaat.ratings().model().difficulties(), difficulties);
    }
}

void TestOpMaat::fixedLevelsAsBefore_data() {
    QTest::addColumn<int>("level");
    for (int level = 1; level <= 3; ++level) QTest::addRow("level %d", level) << level;
}

// With op maat beside it, a fixed level draws the very exercises it drew without, in the same
// order from the same random source, and gives the same points.
void TestOpMaat::fixedLevelsAsBefore() {
    QFETCH(int, level);
    QTemporaryDir dir;
    TestClock clock;
    Game game(clock, 21);
    ScriptedRandom random(21);
    NoScores scores;
    Series plain(random, scores, clock);
    for (int round = 0; round < 2; ++round) {
        game.series.reset(level, 20);
        plain.reset(level, 20);
        game.series.start();
        plain.start();
        for (int i = 0; i < 20; ++i) {
            const Exercise e = plain.exercise();
            QCOMPARE(game.series.exercise().firstNumber, e.firstNumber);
            QCOMPARE(game.series.exercise().result, e.result);
            QCOMPARE(game.series.exercise().factor, e.factor);
            plain.chooseOperation(e.operation);
            plain.chooseNumber(e.factor);
            plain.judge(level);
            game.answer(true);
            QCOMPARE(game.series.score(), plain.score());
            if (plain.state() == Series::State::Judged) plain.next();
        }
    }
    QCOMPARE(random.drawn, game.random.drawn);
}

// "Zoveel procent heb je nu waarschijnlijk goed" per skill group: from her rating and the skills',
// the same for the progress screen reading the history as for the game that wrote it.
// Also the one round trip through the history's SQLite file.
void TestOpMaat::predictedShares() {
    QTemporaryDir dir;
    TestClock clock;
    HistoryDatabase database(dir.path(), clock);
    HistoryRatingStore history(database);
    Game game(clock, 9, "Noor", &history);
    for (const SkillGroup group : SkillGroups::all())
        QVERIFY(!game.opMaat.ratings().predictedShare(group));
    game.play(Levels::OpMaat, 30, [](int i) { return i % 4 != 0; });
    SkillRatings read;
    HistoryDatabase reopened(dir.path(), clock);
    read.load(HistoryRatingStore(reopened), "noor");  // names as typed: case does not matter
    double decimals = 0, small = 0;
    for (const SkillGroup group : SkillGroups::all()) {
        const std::optional<double> share = game.opMaat.ratings().predictedShare(group);
        QVERIFY(share && *share > 0 && *share < 1);
        QCOMPARE(read.predictedShare(group), share);
        if (group == SkillGroup::Decimals) decimals = *share;
        if (group == SkillGroup::MulDivSmall) small = *share;
    }
    QVERIFY(small > decimals);
}

// A history that cannot be opened never stops op maat: the ratings live on in memory from one
// series to the next.
void TestOpMaat::withoutAHistory() {
    QTemporaryDir dir;
    {
        RawSqlite newer(dir.filePath(HistoryDatabase::fileName()));
        QVERIFY(newer.exec({"CREATE TABLE later (x)", "PRAGMA user_version=99"}));
    }
    TestClock clock;
    HistoryDatabase database(dir.path(), clock);
    HistoryRatingStore history(database);
    Game game(clock, 2, "Noor", &history);
    game.play(Levels::OpMaat, 10, [](int) { return true; });
    QCOMPARE(database.status(), HistoryDatabase::Status::Unavailable);
    const double ability = game.opMaat.ratings().model().ability();
    QVERIFY(ability > 1);
    game.play(Levels::OpMaat, 10, [](int) { return true; });
    QCOMPARE(game.opMaat.ratings().model().abilityAnswers(), 20);
    QVERIFY(game.opMaat.ratings().model().ability() > ability);
}

QTEST_GUILESS_MAIN(TestOpMaat)
#include "test_opmaat.moc"

void TestOpMaat::focusOfTheTeacher_data() {
    QTest::addColumn<QList<SkillGroup>>("groups");
    QTest::addColumn<double>("theta");
    const QList<SkillGroup> decimals{SkillGroup::Decimals};
    // The decimal skills start at about 1 logit: a child far below them gets fewer right there,
    // however they are chosen.
    for (const double theta : {1.5, 2.0, 2.5})
        QTest::addRow("kommagetallen, theta %g", theta) << decimals << theta;
    QTest::addRow("two groups") << QList<SkillGroup>{SkillGroup::MulDivLarge, SkillGroup::Decimals}
                                << 1.5;
    // Conversions only: every exercise a conversion of measures.
    for (const double theta : {1.5, 2.0})
        QTest::addRow("meten, theta %g", theta) << QList<SkillGroup>{SkillGroup::Measure} << theta;
}

// Simulated children op maat in a class whose teacher chose some groups: every exercise is a sum
// of those groups, and still about three in four right over answers 11 to 50.
void TestOpMaat::focusOfTheTeacher() {
    QFETCH(QList<SkillGroup>, groups);
    QFETCH(double, theta);
    constexpr int Children = 30;
    constexpr int Length = 50;
    constexpr int FirstCounted = 11;
    int right = 0;
    for (int child = 0; child < Children; ++child) {
        TestClock clock;
        ScriptedRandom random(300 + child);
        NoScores scores;
        Series series(random, scores, clock);
        OpMaat opMaat(series, nullptr, clock, random, [] { return QStringLiteral("Noor"); });
        QObject::connect(&series, &Series::answerJudged, &opMaat, &OpMaat::answerJudged);
        opMaat.setFocus({groups, clock.now().date()});  // the last day it holds
        QVERIFY(opMaat.focusHolds());
        series.setExerciseSource(&opMaat);
        SimulatedLearner learner(theta);
        series.reset(Levels::OpMaat, Length);
        series.start();
        for (int i = 1; i <= Length; ++i) {
            const Exercise e = series.exercise();
            const std::optional<Skill> skill = Skill::of(e);
            QVERIFY(skill);
            QVERIFY2(groups.contains(skill->group()), qPrintable(skill->key()));
            QCOMPARE(e.measures(), skill->group() == SkillGroup::Measure);
            const auto answer = learner.answer(SkillPrior::InitialDifficulty(*skill), random);
            clock.advanceMs(qint64(answer.seconds * 1000));
            series.chooseOperation(e.operation);
            series.chooseNumber(answer.right ? e.factor : (e.factor == "10" ? "100" : "10"));
            QCOMPARE(series.judge(Levels::OpMaat)->right, answer.right);
            if (i >= FirstCounted) right += answer.right;
            series.next();
        }
        series.setExerciseSource(nullptr);
    }
    const double share = double(right) / (Children * (Length - FirstCounted + 1));
    QVERIFY2(std::abs(share - Rating::TargetSuccess) <= 0.05, qPrintable(QString::number(share)));
}

void TestOpMaat::focusOverOrAbsent_data() {
    QTest::addColumn<PracticeFocus>("focus");
    const QDate today = TestClock().now().date();
    QTest::addRow("none") << PracticeFocus{};
    QTest::addRow("alles") << PracticeFocus{{}, today.addDays(7)};
    QTest::addRow("ended yesterday") << PracticeFocus{{SkillGroup::Decimals}, today.addDays(-1)};
    QTest::addRow("no end date") << PracticeFocus{{SkillGroup::Decimals}, QDate()};
}

// Without a focus, with "alles", and after its last day, op maat draws from every group as it
// did before the teacher chose.
void TestOpMaat::focusOverOrAbsent() {
    QFETCH(PracticeFocus, focus);
    QTemporaryDir dir;
    TestClock clock;
    Game game(clock, 5);
    game.opMaat.setFocus(focus);
    QVERIFY(!game.opMaat.focusHolds());
    QSet<SkillGroup> groups;
    for (const Skill& s : game.play(Levels::OpMaat, 40, [](int i) { return i % 4 != 0; }))
        groups.insert(s.group());
    QVERIFY2(groups.size() >= 3, qPrintable(QString::number(groups.size())));
}
