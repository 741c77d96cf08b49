/*
 * Checks the arithmetic behind a help text that rolls upwards over a field with a blue gradient.
 * One offset drives the roll: it falls by one per tick, HelpRoll::lineTop turns it into a line's
 * top, and that top decides the line's colour and whether the roll starts again. The closed
 * formulas for wrap ticks and for the lines near the field are held against plain simulations and
 * searches in this test. The gradient is checked both as bands and as the pixel rows taken from
 * them.
 */
#include <QtTest>

#include "core/screentext/helproll.h"

using HelpRoll::RollColour;

// Lets RollColour serve as a column type for QTest::addColumn and QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(RollColour)

namespace {

// Runs the roll's bookkeeping as the ticks do: the last line's top decides the wrap-around,
// which sets the offset back to the start before the tick lowers it.
std::vector<int> rollWraps(int lineCount, int ticks) {
    std::vector<int> wraps;
    int offset = HelpRoll::StartOffset;
    for (int tick = 1; tick <= ticks; ++tick) {
        if (lineCount > 0 && HelpRoll::wrapsAround(HelpRoll::lineTop(lineCount, offset))) {
            wraps.push_back(tick);
            offset = HelpRoll::StartOffset;
        }
        // Also runs in the tick that wraps, so that tick leaves the same offset behind as tick 1
        // does.
        offset -= 1;
    }
    return wraps;
}

}  // namespace

class TestHelpRoll : public QObject {
    Q_OBJECT
private slots:
    void lineTop_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("top");
        QTest::newRow("first line at the start of a pass") << 1 << 277 << 295;
        QTest::newRow("first line in tick 20 reaches the bottom row") << 1 << 258 << 276;
        QTest::newRow("pitch of 18 pixels") << 4 << 0 << 72;
        QTest::newRow("negative offset") << 3 << -100 << -46;
        QTest::newRow("last of 3000 lines") << 3000 << -54026 << -26;
    }
    void lineTop() {
        QFETCH(int, line);
        QFETCH(int, offset);
        QFETCH(int, top);
        QCOMPARE(HelpRoll::lineTop(line, offset), top);
    }

    // Between 31 and 244 the expected red and green fit top * 255 / 235, rounded and capped at
    // 255: top 100 gives 108.5, so 109, and top 244 gives 264.8, so 255. Blue stays 255 until the
    // line turns black at 30.
    void lineColour_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<RollColour>("colour");
        QTest::newRow("below the field") << 400 << RollColour{255, 255, 255};
        QTest::newRow("245 white") << 245 << RollColour{255, 255, 255};
        QTest::newRow("244 white, red and green capped") << 244 << RollColour{255, 255, 255};
        QTest::newRow("235 still white") << 235 << RollColour{255, 255, 255};
        QTest::newRow("234 first tint") << 234 << RollColour{254, 254, 255};
        QTest::newRow("100") << 100 << RollColour{109, 109, 255};
        QTest::newRow("31 deepest blue") << 31 << RollColour{34, 34, 255};
        QTest::newRow("30 black") << 30 << RollColour{0, 0, 0};
        QTest::newRow("-25 black") << -25 << RollColour{0, 0, 0};
        QTest::newRow("-26 black") << -26 << RollColour{0, 0, 0};
    }
    void lineColour() {
        QFETCH(int, top);
        QFETCH(RollColour, colour);
        const RollColour actual = HelpRoll::lineColour(top);
        QCOMPARE(actual.red, colour.red);
        QCOMPARE(actual.green, colour.green);
        QCOMPARE(actual.blue, colour.blue);
    }

    // Compares each row with the one above it. At top 31 that neighbour is already black, which is
    // why blue is checked for the lower row only.
    void fadeZoneTurnsSteadilyBluer() {
        for (int top = 31; top < 245; ++top) {
            const RollColour lower = HelpRoll::lineColour(top);
            const RollColour higher = HelpRoll::lineColour(top - 1);
            QCOMPARE(lower.blue, 255);
            QCOMPARE(lower.red, lower.green);
            QVERIFY2(higher.red <= lower.red, qPrintable(QString::number(top)));
        }
    }

    void wrapsAroundOnlyBelowMinus25() {
        QVERIFY(!HelpRoll::wrapsAround(-25));
        QVERIFY(HelpRoll::wrapsAround(-26));
        QVERIFY(!HelpRoll::wrapsAround(0));
    }

    void wrapTicks_data() {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("firstWrap");
        // The last line's top in tick t is 18 * lineCount + 277 - (t - 1). It first reaches -26 at
        // t = 304 + 18 * lineCount, which is 322 for one line.
        QTest::newRow("one line") << 1 << 322;
        QTest::newRow("60 lines") << 60 << 304 + 18 * 60;
        QTest::newRow("3000 lines") << 3000 << 304 + 18 * 3000;
    }
    void wrapTicks() {
        QFETCH(int, lineCount);
        QFETCH(int, firstWrap);
        // The wrapping tick is also the first tick of the next pass, so later wraps come one tick
        // sooner than the first took: 322, 643 and 964 for one line.
        const int pass = firstWrap - 1;
        const std::vector<int> wraps = rollWraps(lineCount, firstWrap + 2 * pass);
        QCOMPARE(wraps, (std::vector<int>{firstWrap, firstWrap + pass, firstWrap + 2 * pass}));
        QCOMPARE(HelpRoll::firstWrapTick(lineCount), firstWrap);
        QCOMPARE(HelpRoll::passTicks(lineCount), pass);
    }

    void emptyRollNeverWraps() {
        QVERIFY(rollWraps(0, 5000).empty());
        // Ticks count from 1, so 0 can stand for "no wrap".
        QCOMPARE(HelpRoll::firstWrapTick(0), 0);
    }

    void linesNearFieldAreExactlyThoseThatReachIt_data() {
        QTest::addColumn<int>("inkTop");
        QTest::addColumn<int>("inkBottom");
        QTest::newRow("ordinary glyphs") << 2 << 19;
        QTest::newRow("accents above the cell") << -3 << 19;
        QTest::newRow("empty lines only") << 0 << 0;
        QTest::newRow("tall glyphs") << -40 << 60;
    }
    // Finds the expected range by trying every line at every offset. The offsets run from all 60
    // lines below the field to all of them above it, so the empty range is met at both ends.
    void linesNearFieldAreExactlyThoseThatReachIt() {
        QFETCH(int, inkTop);
        QFETCH(int, inkBottom);
        const int lineCount = 60;
        for (int offset = 400; offset >= -1200; --offset) {
            int first = 0, last = -1;
            for (int i = 1; i <= lineCount; ++i) {
                const int top = HelpRoll::lineTop(i, offset);
                // inkTop and inkBottom are measured from the line's top, and inkBottom lies just
                // past the ink: a line whose ink ends exactly at 0 is outside.
                if (top + inkBottom > 0 && top + inkTop < HelpRoll::FieldHeight) {
                    if (first == 0) first = i;
                    last = i;
                }
            }
            const HelpRoll::LineRange near =
                HelpRoll::linesNearField(lineCount, offset, inkTop, inkBottom);
            const QByteArray where = QByteArray::number(offset);
            if (last < 0) {
                // No line in reach is told by first lying after last; the values themselves are
                // left free.
                QVERIFY2(near.first > near.last, where);
            } else {
                QVERIFY2(near.first == first && near.last == last, where);
            }
        }
    }

    // Half of what the text leaves of 557 pixels, with the half pixel kept: (557 - 100) / 2 =
    // 228.5. A wider text gets a negative left.
    void lineLeft_data() {
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<double>("left");
        QTest::newRow("narrow") << 101 << 228.0;
        QTest::newRow("even width, half pixel") << 100 << 228.5;
        QTest::newRow("as wide as the field") << 557 << 0.0;
        QTest::newRow("wider: cut off on both sides") << 601 << -22.0;
        QTest::newRow("empty") << 0 << 278.5;
    }
    void lineLeft() {
        QFETCH(int, textWidth);
        QFETCH(double, left);
        QCOMPARE(HelpRoll::lineLeft(HelpRoll::FieldWidth, textWidth), left);
    }

    void gradientBandsOnTheBackBuffer() {
        // 277 pixel rows of 15 units: bands 0, 5, ..., 4155, blue falling from 255 to 0.
        const std::vector<int> bands = HelpRoll::gradientBands(277 * 15);
        // 4155 / 5 + 1 = 832, as both the first and the last band count.
        QCOMPARE(bands.size(), size_t(832));
        QCOMPARE(bands.front(), 255);
        QCOMPARE(bands[1], 255);  // 254.69
        QCOMPARE(bands[2], 254);  // 254.39
        QCOMPARE(bands[829], 1);  // 0.62
        QCOMPARE(bands[830], 0);
        QCOMPARE(bands.back(), 0);
    }

    void gradientRowsOnTheBackBuffer() {
        const std::vector<int> rows = HelpRoll::gradientRows(277, 15);
        const std::vector<int> bands = HelpRoll::gradientBands(277 * 15);
        QCOMPARE(rows.size(), size_t(277));
        QCOMPARE(rows.front(), 255);
        QCOMPARE(rows.back(), 0);
        for (size_t row = 1; row < rows.size(); ++row) {
            // A row of 15 units spans three bands of about 0.31 each. Rounding makes that a whole
            // step, and blue may never rise again on the way down.
            const int fall = rows[row - 1] - rows[row];
            QVERIFY2(fall == 0 || fall == 1 || fall == 2, qPrintable(QString::number(row)));
            // A row takes the value of one band, not a mix of several.
            QVERIFY(std::find(bands.begin(), bands.end(), rows[row]) != bands.end());
        }
        // About 0.92 per row: halfway down lies halfway blue.
        QVERIFY(qAbs(rows[138] - 128) <= 1);
    }

    void gradientRowsInPixelUnits() {
        // One unit per pixel: row p shows the last band over it, band (p + 1) / 5.
        const std::vector<int> rows = HelpRoll::gradientRows(277, 1);
        const std::vector<int> bands = HelpRoll::gradientBands(277);
        QCOMPARE(bands.size(), size_t(56));
        QCOMPARE(rows[0], 255);
        QCOMPARE(rows[3], 255);
        QCOMPARE(rows[4], 250);
        QCOMPARE(rows[9], 246);
        // The last row, 276, uses band 277 / 5 = 55, the last of the 56.
        for (int row = 0; row < 277; ++row) QCOMPARE(rows[row], bands[(row + 1) / 5]);
    }
};

QTEST_GUILESS_MAIN(TestHelpRoll)
#include "test_helproll.moc"
