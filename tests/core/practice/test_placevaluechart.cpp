#include <QtTest>
#include <cstdlib>

#include "core/practice/exercisegenerator.h"
#include "core/practice/placevaluechart.h"
#include "core/practice/skill.h"
#include "support/scriptedrandom.h"

namespace {

using Kind = PlaceValueChart::Kind;

// "45,6 : 100 = 0,456" as an exercise.
Exercise exercise(const QString& sum) {
    const QStringList p = sum.split(QLatin1Char(' '));
    Exercise e;
    e.firstNumber = p[0];
    e.operation = p[1];
    e.operationCode = p[1] == QLatin1String("+")   ? QStringLiteral("1")
                : p[1] == QLatin1String("-") ? QStringLiteral("2")
                : p[1] == QLatin1String("x") ? QStringLiteral("3")
                                             : QStringLiteral("4");
    e.factor = p[2];
    e.result = p[4];
    return e;
}

// A row as one character per column: the digit as written, o a leading zero, n a zero brought
// in, f an empty place read as 0, . nothing; a comma after the units.
QString rowText(const PlaceValueChart& chart, bool first) {
    QString text;
    for (const PlaceValueChart::Column& c : chart.columns) {
        const PlaceValueChart::Cell cell = first ? c.first : c.result;
        switch (cell.kind) {
            case Kind::Empty:
                text += u'.';
                break;
            case Kind::Digit:
                text += QString::number(cell.digit);
                break;
            case Kind::LeadingZero:
                text += u'o';
                break;
            case Kind::NewZero:
                text += u'n';
                break;
            case Kind::FillZero:
                text += u'f';
                break;
        }
        if (c.place == 0 && chart.hasDecimals()) text += u',';
    }
    return text;
}

QString headings(const PlaceValueChart& chart) {
    QStringList list;
    for (const PlaceValueChart::Column& c : chart.columns) {
        list << PlaceValueChart::heading(c.place);
        if (c.place == 0 && chart.hasDecimals()) list << QStringLiteral(",");
    }
    return list.join(u' ');
}

QString changedHeadings(const PlaceValueChart& chart) {
    QStringList list;
    for (const PlaceValueChart::Column& c : chart.columns)
        if (c.changed) list << PlaceValueChart::heading(c.place);
    return list.join(u' ');
}

// The row's written digits, read as a number text: "0,456".
QString writtenText(const PlaceValueChart& chart, bool first) {
    QString text;
    for (const PlaceValueChart::Column& c : chart.columns) {
        const PlaceValueChart::Cell cell = first ? c.first : c.result;
        if (c.place == -1 && !text.isEmpty() && cell.written()) text += u',';
        if (cell.written()) text += QString::number(cell.digit);
    }
    return text;
}

}  // namespace

class TestPlaceValueChart : public QObject {
    Q_OBJECT
private slots:
    // Columns, where each digit stands, and what the chart says, over every kind of sum.
    void layout_data() {
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("headings");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QStringList>("sentences");
        const auto row = [](const char* sum, const char* heads, const char* first,
                            const char* result, int shift, const char* changed,
                            const QStringList& sentences) {
            QTest::newRow(sum) << sum << heads << first << result << shift << changed << sentences;
        };
        // x and : with whole numbers: zeros come in on the right, or fall away behind the comma.
        row("45 x 100 = 4500", "D H T E", "..45", "45nn", 2, "",
            {"Keer 100: elk cijfer schuift 2 plaatsen naar links.",
             "Op een lege plaats tussen de cijfers en de komma komt een 0."});
        row("100 x 100000 = 10000000", "TM M HD TD D H T E", ".....100", "100nnnnn", 5, "",
            {"Keer 100000: elk cijfer schuift 5 plaatsen naar links.",
             "Op een lege plaats tussen de cijfers en de komma komt een 0."});
        row("4500 : 100 = 45", "D H T E", "4500", "..45", -2, "",
            {"Gedeeld door 100: elk cijfer schuift 2 plaatsen naar rechts.",
             "Nullen aan het eind achter de komma schrijf je niet op."});
        row("37 x 1 = 37", "T E", "37", "37", 0, "", {"Keer 1: elk cijfer blijft op zijn plaats."});
        row("105 x 10 = 1050", "D H T E", ".105", "105n", 1, "",
            {"Keer 10: elk cijfer schuift 1 plaats naar links.",
             "Op een lege plaats tussen de cijfers en de komma komt een 0."});
        // Decimals: the leading 0 before the comma, zeros between the comma and the digits.
        row("45,6 : 100 = 0,456", "T E , t h d", "45,6..", ".o,456", -2, "",
            {"Gedeeld door 100: elk cijfer schuift 2 plaatsen naar rechts.",
             "Voor de komma staat nu niets meer: daar schrijf je een 0."});
        row("4,5 x 1000 = 4500", "D H T E , t", "...4,5", "45nn,.", 3, "",
            {"Keer 1000: elk cijfer schuift 3 plaatsen naar links.",
             "Op een lege plaats tussen de cijfers en de komma komt een 0."});
        row("4,5 : 1000 = 0,0045", "E , t h d td", "4,5...", "o,nn45", -3, "",
            {"Gedeeld door 1000: elk cijfer schuift 3 plaatsen naar rechts.",
             "Op een lege plaats tussen de cijfers en de komma komt een 0.",
             "Voor de komma staat nu niets meer: daar schrijf je een 0."});
        row("0,456 x 10 = 4,56", "E , t h d", "o,456", "4,56.", 1, "",
            {"Keer 10: elk cijfer schuift 1 plaats naar links."});
        row("0,05 : 10 = 0,005", "E , t h d", "o,o5.", "o,on5", -1, "",
            {"Gedeeld door 10: elk cijfer schuift 1 plaats naar rechts.",
             "Op een lege plaats tussen de cijfers en de komma komt een 0."});
        row("100 x 0,001 = 0,1", "H T E , t", "100,.", "..o,1", -3, "",
            {"Keer 0,001 is hetzelfde als gedeeld door 1000: elk cijfer schuift 3 plaatsen "
             "naar rechts.",
             "Voor de komma staat nu niets meer: daar schrijf je een 0.",
             "Nullen aan het eind achter de komma schrijf je niet op."});
        row("0,001 x 0,001 = 0,000001", "E , t h d td hd m", "o,oo1...", "o,oonnn1", -3, "",
            {"Keer 0,001 is hetzelfde als gedeeld door 1000: elk cijfer schuift 3 plaatsen "
             "naar rechts.",
             "Op een lege plaats tussen de cijfers en de komma komt een 0."});
        row("99,999 x 100000 = 9999900", "M HD TD D H T E , t h d", ".....99,999", "99999nn,...", 5,
            "",
            {"Keer 100000: elk cijfer schuift 5 plaatsen naar links.",
             "Op een lege plaats tussen de cijfers en de komma komt een 0."});
        // Both readings of a move by one place.
        row("45,6 x 0,1 = 4,56", "T E , t h", "45,6.", ".4,56", -1, "",
            {"Keer 0,1 is hetzelfde als gedeeld door 10: elk cijfer schuift 1 plaats naar "
             "rechts."});
        row("4,56 : 0,1 = 45,6", "T E , t h", ".4,56", "45,6.", 1, "",
            {"Gedeeld door 0,1 is hetzelfde als keer 10: elk cijfer schuift 1 plaats naar "
             "links."});
        row("0 : 10 = 0", "E", "0", "0", -1, "",
            {"Gedeeld door 10: elk cijfer schuift 1 plaats naar rechts."});
        // + and -: one column changes, or a carried 1 changes more.
        row("84 + 10 = 94", "T E", "84", "94", 1, "T",
            {"Plus 10: alleen het cijfer van de tientallen wordt 1 groter."});
        row("84 + 0,01 = 84,01", "T E , t h", "84,ff", "84,01", -2, "h",
            {"Plus 0,01: alleen het cijfer van de honderdsten wordt 1 groter."});
        row("45,6 + 1000 = 1045,6", "D H T E , t", "ff45,6", "1045,6", 3, "D",
            {"Plus 1000: alleen het cijfer van de duizendtallen wordt 1 groter."});
        row("1045,6 - 1000 = 45,6", "D H T E , t", "1045,6", "ff45,6", 3, "D",
            {"Min 1000: alleen het cijfer van de duizendtallen wordt 1 kleiner."});
        row("99,999 + 0,001 = 100", "H T E , t h d", "f99,999", "100,fff", -3, "H T E t h d",
            {"Plus 0,001: het cijfer van de duizendsten wordt 1 groter.",
             "Was het een 9? Dan wordt het 0, en het cijfer links ervan wordt 1 groter."});
        row("100 - 1 = 99", "H T E", "100", "f99", 0, "H T E",
            {"Min 1: het cijfer van de eenheden wordt 1 kleiner.",
             "Was het een 0? Dan wordt het 9, en het cijfer links ervan wordt 1 kleiner."});
        row("0,5 + 1 = 1,5", "E , t", "o,5", "1,5", 0, "E",
            {"Plus 1: alleen het cijfer van de eenheden wordt 1 groter."});
        row("0,05 + 100000 = 100000,05", "HD TD D H T E , t h", "fffffo,o5", "100000,05", 5, "HD",
            {"Plus 100000: alleen het cijfer van de honderdduizendtallen wordt 1 groter."});
    }
    void layout() {
        QFETCH(QString, sum);
        QFETCH(QString, headings);
        QFETCH(QString, first);
        QFETCH(QString, result);
        QFETCH(int, shift);
        QFETCH(QString, changed);
        QFETCH(QStringList, sentences);
        const std::optional<PlaceValueChart> chart = PlaceValueChart::of(exercise(sum));
        QVERIFY(chart);
        QCOMPARE(chart->sum, sum);
        QCOMPARE(::headings(*chart), headings);
        QCOMPARE(rowText(*chart, true), first);
        QCOMPARE(rowText(*chart, false), result);
        QCOMPARE(chart->shift, shift);
        QCOMPARE(changedHeadings(*chart), changed);
        QCOMPARE(chart->sentences, sentences);
        QVERIFY(chart->choiceSentence.isEmpty());
    }

    // One more sentence about the child's own choice, for each known kind of mistake.
    void choice_data() {
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("sentence");
        const auto row = [](const char* sum, const char* chosen, const char* sentence) {
            QTest::addRow("%s | %s", sum, chosen) << sum << chosen << sentence;
        };
        row("45 x 10 = 450", ": 10",
            "Jij schoof de andere kant op. Keer maakt groter, gedeeld door maakt kleiner.");
        row("45,6 x 0,1 = 4,56", "x 10",
            "Jij schoof de andere kant op. Keer 10 maakt groter, maar 4,56 is kleiner dan "
            "45,6.");
        row("4,56 : 0,1 = 45,6", "x 0,1",
            "Jij schoof de andere kant op. Keer 0,1 maakt kleiner, maar 45,6 is groter dan "
            "4,56.");
        row("45,6 : 100 = 0,456", ": 10", "Jij schoof 1 plaats te weinig.");
        row("45,6 : 100 = 0,456", "x 0,001", "Jij schoof 1 plaats te veel.");
        row("37 x 1 = 37", "x 10", "Jij schoof 1 plaats te veel.");
        row("45 x 100 = 4500", ": 10",
            "Jij schoof de andere kant op, en ook nog 1 plaats te weinig.");
        row("45 x 100 = 4500", ": 1000",
            "Jij schoof de andere kant op, en ook nog 1 plaats te veel.");
        row("45 x 100 = 4500", "+ 100",
            "Jij koos + 100. Maar hier schuift elk cijfer, en dat doen keer en gedeeld door.");
        row("84 + 10 = 94", "- 10", "Jij koos min, maar 94 is groter dan 84: dan is het plus.");
        row("94 - 10 = 84", "+ 10", "Jij koos plus, maar 84 is kleiner dan 94: dan is het min.");
        row("84 + 10 = 94", "+ 100",
            "Jij koos + 100: dat verandert het cijfer van de honderdtallen, niet dat van de "
            "tientallen.");
        row("84 + 10 = 94", "+ 1",
            "Jij koos + 1: dat verandert het cijfer van de eenheden, niet dat van de "
            "tientallen.");
        row("84 + 10 = 94", "- 100",
            "Jij koos - 100: dat maakt kleiner, bij de honderdtallen. Hier wordt het groter, bij "
            "de tientallen.");
        row("84 + 10 = 94", "x 10",
            "Jij koos x 10: dan schuift elk cijfer. Hier schuift niets, er komt alleen 10 bij.");
        row("94 - 10 = 84", ": 10",
            "Jij koos : 10: dan schuift elk cijfer. Hier schuift niets, er gaat alleen 10 af.");
        // Nothing known to say: a choice far off, or a right one (either reading).
        row("45 x 10 = 450", "x 100000", "");
        row("45,6 x 0,1 = 4,56", ": 10", "");
        row("45,6 x 0,1 = 4,56", "x 0,1", "");
    }
    void choice() {
        QFETCH(QString, sum);
        QFETCH(QString, chosen);
        QFETCH(QString, sentence);
        const QStringList parts = chosen.split(u' ');
        const std::optional<PlaceValueChart> chart =
            PlaceValueChart::of(exercise(sum), parts[0], parts[1]);
        QVERIFY(chart);
        QCOMPARE(chart->choiceSentence, sentence);
        QCOMPARE(chart->allSentences().size(),
                 chart->sentences.size() + (chart->choiceSentence.isEmpty() ? 0 : 1));
    }

    // What a screen reader says for the chart.
    void accessibleTexts_data() {
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("shift") << "45,6 : 100 = 0,456"
                               << "Positieschema: 45,6 wordt 0,456."
                               << "Elk cijfer schuift 2 plaatsen naar rechts.";
        QTest::newRow("one place") << "45,6 x 0,1 = 4,56"
                                   << "Positieschema: 45,6 wordt 4,56."
                                   << "Elk cijfer schuift 1 plaats naar rechts.";
        QTest::newRow("none") << "37 x 1 = 37"
                              << "Positieschema: 37 wordt 37."
                              << "Elk cijfer blijft op zijn plaats.";
        QTest::newRow("plus") << "84 + 10 = 94"
                              << "Positieschema: 84 wordt 94."
                              << "Bij de tientallen wordt 8 een 9.";
        QTest::newRow("carry") << "100 - 1 = 99"
                               << "Positieschema: 100 wordt 99."
                               << "Bij de honderdtallen wordt 1 een 0. Bij de tientallen wordt "
                                  "0 een 9. Bij de eenheden wordt 0 een 9.";
    }
    void accessibleTexts() {
        QFETCH(QString, sum);
        QFETCH(QString, name);
        QFETCH(QString, description);
        const std::optional<PlaceValueChart> chart = PlaceValueChart::of(exercise(sum));
        QVERIFY(chart);
        QCOMPARE(chart->accessibleName(), name);
        QCOMPARE(chart->accessibleDescription(), description);
    }

    // Texts that are no true sum of the game get no chart.
    void noChart_data() {
        QTest::addColumn<QString>("sum");
        QTest::newRow("false sum") << "84 + 0,01 = 94";
        QTest::newRow("false shift") << "45,6 : 10 = 0,456";
        QTest::newRow("no power of ten") << "84 + 5 = 89";
        QTest::newRow("open operation") << "84 ? 10 = 94";
        QTest::newRow("no number") << "84 + 10 = ?";
        QTest::newRow("negative") << "-4 x 10 = -40";
        QTest::newRow("beyond the columns") << "1000 x 100000 = 100000000";
    }
    void noChart() {
        QFETCH(QString, sum);
        QVERIFY(!PlaceValueChart::of(exercise(sum)));
    }

    // Every exercise the generator draws, at each level and op maat (a fresh exercise of every
    // skill): the result row holds the result's digits, x and : move every digit of the first
    // number alike by the shift the sentence names, + and - change the place of the number.
    void generated_data() {
        QTest::addColumn<int>("level");
        for (int level = 1; level <= 3; ++level) QTest::addRow("level %d", level) << level;
        QTest::addRow("op maat") << 0;
    }
    void generated() {
        QFETCH(int, level);
        ScriptedRandom random(20261217);
        QList<Exercise> exercises;
        if (level > 0) {
            for (int i = 0; i < 3000; ++i) exercises << ExerciseGenerator::Generate(level, random);
        } else {
            for (int round = 0; round < 40; ++round)
                for (const Skill& skill : Skill::all())
                    exercises << *ExerciseGenerator::Generate(skill, random);
        }
        for (const Exercise& e : exercises) {
            const QString sum =
                e.firstNumber + u' ' + e.operation + u' ' + e.factor + QStringLiteral(" = ") + e.result;
            const std::optional<PlaceValueChart> chart = PlaceValueChart::of(e);
            QVERIFY2(chart, qPrintable(sum));
            QCOMPARE(writtenText(*chart, true), e.firstNumber);
            QCOMPARE(writtenText(*chart, false), e.result);
            for (const PlaceValueChart::Column& c : chart->columns)
                QVERIFY2(!PlaceValueChart::heading(c.place).isEmpty(), qPrintable(sum));
            QVERIFY2(chart->columns.size() <= 10, qPrintable(sum));
            if (chart->moves()) {
                const int places = std::abs(chart->shift);
                for (const PlaceValueChart::Column& from : chart->columns) {
                    if (from.first.kind != Kind::Digit || e.firstNumber == QLatin1String("0")) continue;
                    const auto to = std::find_if(chart->columns.begin(), chart->columns.end(),
                                                 [&](const PlaceValueChart::Column& c) {
                                                     return c.place == from.place + chart->shift;
                                                 });
                    // A zero at the end that moves behind the comma is not written.
                    if (to == chart->columns.end() || !to->result.shown()) {
                        QVERIFY2(from.first.digit == 0 && from.place + chart->shift < 0 &&
                                     chart->sentences.last().startsWith(QStringLiteral("Nullen")),
                                 qPrintable(sum));
                        continue;
                    }
                    QVERIFY2(to->result.kind == Kind::Digit, qPrintable(sum));
                    QCOMPARE(to->result.digit, from.first.digit);
                }
                const QString named = places == 0 ? QStringLiteral("blijft op zijn plaats")
                                      : places == 1
                                          ? QStringLiteral("schuift 1 plaats naar ")
                                          : QStringLiteral("schuift %1 plaatsen naar ").arg(places);
                QVERIFY2(chart->sentences.first().contains(named), qPrintable(sum));
                if (places > 0)
                    QVERIFY2(chart->sentences.first().endsWith(chart->shift > 0
                                                                   ? QStringLiteral("links.")
                                                                   : QStringLiteral("rechts.")),
                             qPrintable(sum));
            } else {
                const auto at = std::find_if(
                    chart->columns.begin(), chart->columns.end(),
                    [&](const PlaceValueChart::Column& c) { return c.place == chart->shift; });
                QVERIFY2(at != chart->columns.end() && at->changed, qPrintable(sum));
                QVERIFY2(
                    chart->sentences.first().contains(PlaceValueChart::placeName(chart->shift)),
                    qPrintable(sum));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPlaceValueChart)
#include "test_placevaluechart.moc"
