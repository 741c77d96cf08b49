#include <QAccessible>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "core/screentext/helproll.h"
#include "support/controls.h"
#include "support/testfolder.h"
#include "ui/common/uifont.h"
#include "ui/help/frmhelp.h"
#include "ui/help/helpsurface.h"

namespace {

const QString HelpFile = QStringLiteral("Data/Help.txt");
const QString Title = QStringLiteral("  UITLEG  bij  KWAFFELS.");

// A help screen on a program folder of its own, gone with the fixture.
struct HelpFixture {
    explicit HelpFixture(const QByteArray& helpText) : folder(false) {
        folder.write(HelpFile, helpText);
        open();
    }
    HelpFixture() : folder(false) { open(); }

    // A new screen, as each opening of the help makes one.
    void open() {
        Services services;
        services.programFolder = folder.path();
        closed.reset();
        help = std::make_unique<frmHelp>(services);
        closed = std::make_unique<QSignalSpy>(help.get(), &frmHelp::closed);
        help->show();
    }
    QPushButton* sluiten() const { return control<QPushButton>(help.get(), "cmdEinde"); }
    QTimer* timer() const { return control<QTimer>(help.get(), "tmrVeld"); }
    HelpSurface* surface(const char* name) const { return control<HelpSurface>(help.get(), name); }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) help->tmrVeld_Timer();
    }
    // Ticks until "Sluiten" shows; the number of the tick that showed it, or 0.
    int ticksUntilSluiten(int limit) {
        for (int tick = 1; tick <= limit; ++tick) {
            help->tmrVeld_Timer();
            if (!sluiten()->isHidden()) return tick;
        }
        return 0;
    }
    // Closed for good: it said so once, hid, and its roll stopped.
    bool closedForGood() const {
        return closed->count() == 1 && !help->isVisible() && !timer()->isActive();
    }

    TestFolder folder;
    std::unique_ptr<frmHelp> help;
    std::unique_ptr<QSignalSpy> closed;
};

// The rows and columns where a colour occurs in a frame, or in some of its rows.
struct Spot {
    int count = 0;
    QRect bounds;
};
Spot find(const QImage& frame, const QColor& colour, int firstRow = 0, int endRow = 277) {
    Spot spot;
    const QRgb wanted = colour.rgb();
    for (int y = qMax(0, firstRow); y < qMin(endRow, frame.height()); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) == wanted) {
                ++spot.count;
                spot.bounds |= QRect(x, y, 1, 1);
            }
    return spot;
}

// The frame as composing every line in every tick makes it: all lines drawn over the gradient.
QImage composeEveryLine(const frmHelp& help, int scrollOffset) {
    QImage frame = control<HelpSurface>(&help, "picBackBuffer")->image().copy();
    QPainter painter(&frame);
    const QFont font = control<HelpSurface>(&help, "picBuffer")->font();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    for (int i = 1; i <= help.helpLineCount(); ++i) {
        const QString& text = help.helpLines()[i - 1];
        const int top = HelpRoll::lineTop(i, scrollOffset);
        const int left = qRound(HelpRoll::lineLeft(frame.width(), metrics.horizontalAdvance(text)));
        const HelpRoll::RollColour c = HelpRoll::lineColour(top);
        painter.setPen(QColor(c.red, c.green, c.blue));
        painter.drawText(QPoint(left, top + metrics.ascent()), text);
    }
    return frame;
}

}  // namespace

class TestHelpScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void opensAsAToolWindowWithItsRollBelowTheField() {
        HelpFixture f("een\r\ntwee\r\n");
        frmHelp* help = f.help.get();
        QCOMPARE(help->windowTitle(), Title);
        QCOMPARE(help->pos(), QPoint(200, 160));
        QCOMPARE(help->size(), QSize(561, 328));
        QCOMPARE(help->windowType(), Qt::Tool);
        QVERIFY(help->windowFlags() & Qt::WindowTitleHint);
        QVERIFY(!(help->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        QVERIFY(!help->isModal());
        QVERIFY(!(help->windowFlags() & Qt::WindowStaysOnTopHint));

        QCOMPARE(help->helpLines(), (QStringList{"een", "twee"}));
        QCOMPARE(help->helpLineCount(), 2);
        QCOMPARE(help->scrollOffset(), 277);
        QVERIFY(f.sluiten()->isHidden());
        QCOMPARE(f.sluiten()->text(), QStringLiteral("Sluiten"));
        QCOMPARE(f.sluiten()->geometry(), QRect(248, 288, 81, 33));
        QVERIFY(f.timer()->isActive());
        QCOMPARE(f.timer()->interval(), 100);

        for (HelpSurface* surface :
             {f.surface("picEinde"), f.surface("picBuffer"), f.surface("picBackBuffer")}) {
            QCOMPARE(surface->geometry(), QRect(0, 0, 561, 281));
            QCOMPARE(surface->contentsRect(), QRect(2, 2, 557, 277));
            QCOMPARE(surface->image().size(), QSize(557, 277));
        }
        QVERIFY(!f.surface("picEinde")->isHidden());
        QVERIFY(f.surface("picBuffer")->isHidden() && f.surface("picBackBuffer")->isHidden());
        // Black until the first tick.
        QCOMPARE(find(help->frame(), Qt::black).count, 557 * 277);
    }

    void firstPassThenSluiten_data() {
        QTest::addColumn<int>("lineCount");
        QTest::newRow("one line") << 1;
        QTest::newRow("three lines") << 3;
    }
    void firstPassThenSluiten() {
        QFETCH(int, lineCount);
        QByteArray text;
        for (int i = 0; i < lineCount; ++i) text += "Regel\r\n";
        HelpFixture f(text);
        const int wrap = 304 + 18 * lineCount;  // 322 for one line
        f.ticks(wrap - 1);
        QVERIFY(f.sluiten()->isHidden());
        QCOMPARE(f.help->scrollOffset(), 278 - wrap);

        // A window moved by the child jumps back at the wrap-around.
        f.help->move(40, 30);
        f.ticks(1);
        QVERIFY(!f.sluiten()->isHidden());
        QCOMPARE(f.help->pos(), QPoint(200, 160));
        QCOMPARE(f.help->scrollOffset(), 276);
        QVERIFY(f.timer()->isActive());

        // Every later pass is one tick shorter, and "Sluiten" stays.
        f.ticks(303 + 18 * lineCount - 1);
        QCOMPARE(f.help->scrollOffset(), 276 - (303 + 18 * lineCount - 1));
        f.ticks(1);
        QCOMPARE(f.help->scrollOffset(), 276);
        QVERIFY(!f.sluiten()->isHidden());
    }

    void wrapAroundReadsTheFileAgain() {
        HelpFixture f("oud\r\n");
        f.ticks(321);
        f.folder.write(HelpFile, "nieuw\r\ntweede\r\n");
        f.ticks(1);
        QCOMPARE(f.help->helpLines(), (QStringList{"nieuw", "tweede"}));
        QCOMPARE(f.help->helpLineCount(), 2);
        // The next pass is as long as two lines make it.
        f.ticks(303 + 36 - 1);
        QCOMPARE(f.help->scrollOffset(), 276 - (303 + 36 - 1));
        f.ticks(1);
        QCOMPARE(f.help->scrollOffset(), 276);
    }

    void emptyOrMissingFileShowsTheBareGradient_data() {
        QTest::addColumn<bool>("present");
        QTest::newRow("empty") << true;
        QTest::newRow("missing") << false;
    }
    void emptyOrMissingFileShowsTheBareGradient() {
        QFETCH(bool, present);
        std::unique_ptr<HelpFixture> f =
            present ? std::make_unique<HelpFixture>(QByteArray()) : std::make_unique<HelpFixture>();
        QCOMPARE(f->help->helpLineCount(), 0);
        QCOMPARE(f->ticksUntilSluiten(2000), 0);
        QVERIFY(f->timer()->isActive());
        const QImage& frame = f->help->frame();
        QCOMPARE(frame, f->surface("picBackBuffer")->image());
        QCOMPARE(QColor(frame.pixel(0, 0)), QColor(0, 0, 255));
        QCOMPARE(QColor(frame.pixel(556, 0)), QColor(0, 0, 255));
        QCOMPARE(QColor(frame.pixel(278, 276)), QColor(0, 0, 0));
        for (int row = 1; row < 277; ++row) {
            const int fall = qBlue(frame.pixel(100, row - 1)) - qBlue(frame.pixel(100, row));
            QVERIFY(fall >= 0 && fall <= 2);
            QCOMPARE(frame.pixel(0, row), frame.pixel(556, row));
        }
    }

    void failedReloadStallsOnTheLastFrame() {
        HelpFixture f("Regel\r\n");
        f.ticks(321);
        const QImage before = f.help->frame();
        QFile::remove(f.folder.file(HelpFile));
        f.ticks(1);
        QVERIFY(!f.sluiten()->isHidden());
        QVERIFY(!f.timer()->isActive());
        // The line had gone already: the frame is the gradient, as in the tick before.
        QCOMPARE(f.help->frame(), before);
        QCOMPARE(f.help->frame(), f.surface("picBackBuffer")->image());
        // It still closes normally.
        QTest::mouseClick(f.sluiten(), Qt::LeftButton);
        QVERIFY(f.closedForGood());
    }

    void sluitenAndTheWindowManagerClose_data() {
        QTest::addColumn<bool>("bySluiten");
        QTest::newRow("Sluiten") << true;
        QTest::newRow("window manager") << false;
    }
    void sluitenAndTheWindowManagerClose() {
        QFETCH(bool, bySluiten);
        HelpFixture f("Regel\r\n");
        f.ticks(322);
        QVERIFY(f.timer()->isActive());
        if (bySluiten)
            QTest::mouseClick(f.sluiten(), Qt::LeftButton);
        else
            QVERIFY(f.help->close());
        QVERIFY(f.closedForGood());
    }

    // The text is read, not only rolled: the roll takes the keyboard and offers the lines to a
    // screen reader as a read-only text whose caret goes from line to line with the arrows.
    void textIsReadLineByLine() {
        HelpFixture f("Welkom!\r\n\r\nDerde regel\r\nVierde\r\n");
        f.help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.help.get()));
        HelpSurface* roll = f.surface("picEinde");
        QVERIFY(roll->hasFocus());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(roll);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().readOnly && iface->state().focused);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Uitleg"));
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        // Blank lines only space the roll out: they are not read.
        QCOMPARE(text->text(0, text->characterCount()),
                 QStringLiteral("Welkom!\nDerde regel\nVierde"));
        int start = -1, end = -1;
        QCOMPARE(text->cursorPosition(), 0);
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).trimmed(),
                 QStringLiteral("Welkom!"));

        QTest::keyClick(roll, Qt::Key_Down);
        QCOMPARE(roll->readingLine(), 1);
        QCOMPARE(text->cursorPosition(), 8);
        QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                     .trimmed(),
                 QStringLiteral("Derde regel"));
        // The ends hold: no line before the first or after the last.
        QTest::keyClick(roll, Qt::Key_PageDown);
        QCOMPARE(roll->readingLine(), 2);
        QTest::keyClick(roll, Qt::Key_Home);
        QTest::keyClick(roll, Qt::Key_Up);
        QCOMPARE(roll->readingLine(), 0);
        // A screen reader reading on by itself moves the caret along.
        text->setCursorPosition(12);
        QCOMPARE(roll->readingLine(), 1);
        // The roll keeps rolling all the while, and Escape still closes the screen.
        f.ticks(10);
        QTest::keyClick(roll, Qt::Key_Escape);
        QVERIFY(f.closedForGood());
        QCOMPARE(f.closed->first().first().toBool(), true);  // it had the keyboard
    }

    // Without text there is nothing to read: the roll is a picture and takes no keyboard.
    void emptyRollTakesNoKeyboard() {
        HelpFixture f(QByteArray{});
        QCOMPARE(f.surface("picEinde")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QAccessible::queryAccessibleInterface(f.surface("picEinde"))->role(),
                 QAccessible::Graphic);
    }

    void openingAgainStartsAfresh() {
        HelpFixture f("Regel\r\n");
        f.ticks(400);
        QVERIFY(!f.sluiten()->isHidden());
        f.help->close();
        QVERIFY(f.closedForGood());

        f.folder.write(HelpFile, "Andere regel\r\n");
        f.open();
        QCOMPARE(f.help->helpLines(), QStringList{"Andere regel"});
        QCOMPARE(f.help->scrollOffset(), 277);
        QVERIFY(f.sluiten()->isHidden());
        QCOMPARE(find(f.help->frame(), Qt::black).count, 557 * 277);
        QCOMPARE(f.ticksUntilSluiten(400), 322);
    }

    void lineColourAtItsHeight_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("white low in the field") << 260 << QColor(255, 255, 255);
        QTest::newRow("tinted at 100") << 100 << QColor(109, 109, 255);
        QTest::newRow("deep blue at 31") << 31 << QColor(34, 34, 255);
        QTest::newRow("black at 20") << 20 << QColor(0, 0, 0);
    }
    void lineColourAtItsHeight() {
        QFETCH(int, top);
        QFETCH(QColor, colour);
        HelpFixture f("HHHHHHHH\r\n");
        // Tick t of the first pass draws the first line at 18 + 278 - t.
        f.ticks(296 - top);
        // Rows well around the line; the gradient itself turns black at the bottom.
        const Spot spot = find(f.help->frame(), colour, top - 40, top + 40);
        QVERIFY2(spot.count > 20, qPrintable(QString::number(spot.count)));
        QVERIFY(spot.bounds.top() >= top);
        QVERIFY(spot.bounds.bottom() < top + 18);
        // Centred: as much room on either side.
        QVERIFY(qAbs(spot.bounds.left() - (556 - spot.bounds.right())) <= 2);
    }

    void wideLineIsCutOffOnBothSides() {
        HelpFixture f(QByteArray(60, 'M') + "\r\n");
        f.ticks(296 - 100);
        const Spot spot = find(f.help->frame(), QColor(109, 109, 255));
        QVERIFY(spot.bounds.left() <= 2);
        QVERIFY(spot.bounds.right() >= 554);
    }

    void framesLookAsIfEveryLineWereDrawn_data() {
        QTest::addColumn<int>("ticks");
        QTest::newRow("first tick") << 1;
        QTest::newRow("first line enters") << 21;
        QTest::newRow("field full") << 400;
        QTest::newRow("lines leaving at the top") << 1200;
        QTest::newRow("last lines") << 2600;
        QTest::newRow("wrap-around tick") << 2716;
        QTest::newRow("after the wrap-around") << 2716 + 30;
    }
    void framesLookAsIfEveryLineWereDrawn() {
        QFETCH(int, ticks);
        // Lines of every kind: accents, blanks, tabs, empty lines, some wider than the field.
        QByteArray text;
        for (int i = 1; i <= 134; ++i) {
            if (i % 7 == 0)
                text += "\r\n";
            else if (i % 11 == 0)
                text += QByteArray(70, 'W') + "\r\n";
            else if (i % 13 == 0)
                text += "  kolom\teen\ttwee  \r\n";
            else
                text +=
                    "Regel " + QByteArray::number(i) + " met \xc3\xa9\xc3\xa8n \xc3\x89 en gj\r\n";
        }
        HelpFixture f(text);
        QCOMPARE(f.help->helpLineCount(), 134);
        f.ticks(ticks - 1);
        const int offset = f.help->scrollOffset();
        f.ticks(1);
        QCOMPARE(f.help->frame(), composeEveryLine(*f.help, offset));
        QCOMPARE(!f.sluiten()->isHidden(), ticks >= 304 + 18 * 134);
    }
};

QTEST_MAIN(TestHelpScreen)
#include "test_helpscreen.moc"
