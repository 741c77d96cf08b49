/*
 * Checks how a chosen operation and number are judged against the pair drawn for a sum. kinds_data
 * lists sums and choices as plain text; kinds turns a row into an Exercise and asks Mistakes::of
 * for the kind of mistake and Mistakes::readingOf for the reading chosen. The two answers go
 * together: a row with a mistake expects Reading::None, a row without one expects Drawn or Other.
 * names then checks that kinds and readings survive the way to their text keys and back.
 */
#include <QSet>
#include <QtTest>

#include "core/practice/exercisegenerator.h"
#include "core/practice/mistake.h"

// Reading is the type of a test column, so Qt's meta type system has to know it; the macro stands
// at global scope, ahead of its use in kinds_data.
Q_DECLARE_METATYPE(Reading)

class TestMistake : public QObject {
    Q_OBJECT
private slots:
    // Choices against the drawn pair; "" is a right answer. Both readings are right.
    void kinds_data() {
        QTest::addColumn<QString>("sum");  // first, drawn operation, drawn number, result
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("mistake");
        QTest::addColumn<Reading>("reading");
        // The row is named after sum and choice together, so that pair must be unique for a
        // failure to point at one row.
        const auto row = [](const char* sum, const char* chosen, const char* mistake,
                            Reading reading) {
            QTest::addRow("%s | %s", sum, chosen) << sum << chosen << mistake << reading;
        };
        const Reading none = Reading::None;
        // x 0,1: the digits move one place to the right.
        row("45,6 x 0,1 4,56", "x 0,1", "", Reading::Drawn);
        row("45,6 x 0,1 4,56", ": 10", "", Reading::Other);
        row("45,6 x 0,1 4,56", "x 10", "direction", none);
        row("45,6 x 0,1 4,56", ": 0,1", "direction", none);
        row("45,6 x 0,1 4,56", "x 0,01", "power", none);
        row("45,6 x 0,1 4,56", ": 100", "power", none);
        row("45,6 x 0,1 4,56", "x 1", "power", none);
        row("45,6 x 0,1 4,56", "x 100", "both", none);
        row("45,6 x 0,1 4,56", ": 0,01", "both", none);
        // Three places against one: the size is two off, and then the mistake is other, no longer
        // both.
        row("45,6 x 0,1 4,56", "x 1000", "other", none);
        row("45,6 x 0,1 4,56", ": 1000", "other", none);
        row("45,6 x 0,1 4,56", "+ 0,1", "addsub", none);
        row("45,6 x 0,1 4,56", "- 10", "addsub", none);
        row("45,6 x 0,1 4,56", "? 0,1", "other", none);
        row("45,6 x 0,1 4,56", "x ?", "other", none);
        row("45,6 x 0,1 4,56", "? ?", "other", none);
        // : 1000, three places to the right.
        row("7000 : 1000 7", "x 0,001", "", Reading::Other);
        row("7000 : 1000 7", "x 1000", "direction", none);
        row("7000 : 1000 7", ": 100", "power", none);
        row("7000 : 1000 7", ": 10000", "power", none);
        row("7000 : 1000 7", "x 100", "both", none);
        row("7000 : 1000 7", "x 10000", "both", none);
        // The right way, but one place instead of three: two off is too far for power.
        row("7000 : 1000 7", ": 10", "other", none);
        // x 1 moves nothing: no way round is the wrong one.
        row("37 x 1 37", ": 1", "", Reading::Other);
        row("37 x 1 37", "x 10", "power", none);
        row("37 x 1 37", ": 10", "power", none);
        row("37 x 1 37", "x 100", "other", none);
        row("37 x 1 37", "+ 1", "addsub", none);
        // 0 times anything is 0: every x and : is right.
        row("0 x 100 0", "x 100", "", Reading::Drawn);
        row("0 x 100 0", ": 0,001", "", Reading::Other);
        row("0 x 100 0", "+ 100", "addsub", none);
        // + and -: the way and the place of the digit.
        row("68 - 10 58", "- 10", "", Reading::Drawn);
        row("68 - 10 58", "+ 10", "direction", none);
        row("68 - 10 58", "- 100", "power", none);
        row("68 - 10 58", "- 1", "power", none);
        row("68 - 10 58", "+ 100", "both", none);
        row("68 - 10 58", "- 0,1", "other", none);
        // x in a sum with - is other, while + or - in a sum with x or : has its own kind, addsub.
        row("68 - 10 58", "x 10", "other", none);
        row("45,6 + 0,1 45,7", "+ 0,01", "power", none);
        row("45,6 + 0,1 45,7", "+ 1", "power", none);
        row("45,6 + 0,1 45,7", "- 0,1", "direction", none);
        row("45,6 + 0,1 45,7", "- 0,01", "both", none);
        row("45,6 + 0,1 45,7", "+ 10", "other", none);
    }
    void kinds() {
        QFETCH(QString, sum);
        QFETCH(QString, chosen);
        QFETCH(QString, mistake);
        QFETCH(Reading, reading);
        // These sums have no "=", so the result is the fourth part; a row needs all four.
        const QStringList parts = sum.split(' ');
        Exercise e;
        e.firstNumber = parts[0];
        e.operation = parts[1];
        e.factor = parts[2];
        e.result = parts[3];
        const QStringList choice = chosen.split(' ');
        const std::optional<Mistake> kind = Mistakes::of(e, choice[0], choice[1]);
        // No mistake becomes a null QString, which equals the "" in the table.
        QCOMPARE(kind ? Mistakes::key(*kind) : QString(), mistake);
        QCOMPARE(Mistakes::readingOf(e, choice[0], choice[1]), reading);
    }

    void names() {
        QSet<QString> keys;
        QSet<QString> captions;
        for (const Mistake m : {Mistake::WrongDirection, Mistake::PowerOff, Mistake::Both,
                                Mistake::AddSubForMulDiv, Mistake::Other}) {
            QCOMPARE(Mistakes::fromKey(Mistakes::key(m)), m);
            keys.insert(Mistakes::key(m));
            captions.insert(Mistakes::caption(m));
        }
        // A set drops duplicates, so two kinds sharing a key would leave fewer than 5. A new kind
        // has to join the loop and both counts.
        QCOMPARE(keys.size(), 5);
        QCOMPARE(captions.size(), 5);
        // An empty key names no mistake, in line with "" for a right answer in kinds.
        QVERIFY(!Mistakes::fromKey(QString()));
        for (const Reading r : {Reading::None, Reading::Drawn, Reading::Other})
            QCOMPARE(Mistakes::readingFromKey(Mistakes::key(r)), r);
    }
};

QTEST_GUILESS_MAIN(TestMistake)
#include "test_mistake.moc"
