#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/scores/scoretable.h"
#include "core/scores/session.h"
#include "core/scores/topten.h"
#include "support/controls.h"
#include "support/layoutcheck.h"
#include "support/testfolder.h"
#include "ui/common/uifont.h"
#include "ui/scores/frmscores1.h"

namespace {

const QString DataFile = QStringLiteral("Data/scores1.dat");

// The score screen over the top 10 of a program folder: its shipped table, unless a test
// writes another first.
struct ScoreScreen {
    explicit ScoreScreen(bool withData = true) : folder(withData) {}
    frmScores1& open() {
        screen = std::make_unique<frmScores1>(topTen);
        return *screen;
    }
    QListWidget* list() const { return control<QListWidget>(screen.get(), "lstScores"); }
    QPushButton* sluiten() const { return control<QPushButton>(screen.get(), "cmdSluiten"); }

    TestFolder folder;
    Session session;
    TopTen topTen{DataFolders(folder.path()), session};
    std::unique_ptr<frmScores1> screen;
};

}  // namespace

class TestScoreScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label3") << "Label3" << QRect(40, 8, 129, 25) << "Gebruikers :";
        QTest::newRow("Label5") << "Label5" << QRect(320, 8, 17, 25) << "S";
        QTest::newRow("Label6") << "Label6" << QRect(368, 8, 33, 25) << "N";
        QTest::newRow("picDisabled") << "picDisabled" << QRect(16, 40, 393, 185) << "";
        QTest::newRow("lstScores") << "lstScores" << QRect(0, 0, 393, 184) << "";
        QTest::newRow("Label2") << "Label2" << QRect(24, 232, 137, 25) << "S = Score";
        QTest::newRow("Label4") << "Label4" << QRect(24, 256, 185, 25) << "N = Niveau";
        QTest::newRow("cmdSluiten") << "cmdSluiten" << QRect(216, 240, 97, 39) << "Sluiten";
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        ScoreScreen s;
        verifyControl(s.open(), name, geometry, text);
    }

    void window() {
        ScoreScreen s;
        frmScores1& screen = s.open();
        QCOMPARE(screen.windowTitle(), QStringLiteral("  KWAFFELS  -  DE TOP 10."));
        QCOMPARE(screen.size(), QSize(429, 287));
        QVERIFY(screen.windowFlags().testFlag(Qt::Tool));  // no taskbar entry
        QVERIFY(!screen.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!screen.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(s.sluiten()->isDefault());
        QCOMPARE(s.list()->font().family(), QStringLiteral("Courier New"));
        QVERIFY(s.list()->font().bold());
        QVERIFY(screen.isHidden());  // creating does not show it
    }

    // The load step fills the list from the file: ten lines whatever the file holds.
    void fill_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("tenth");
        QTest::newRow("shipped table")
            << QByteArray() << "1. Kwaffel" + QString(18, ' ') + "  30    3"
            << "10.Emma" + QString(21, ' ') + "  2    1";
        QTest::newRow("empty file") << QByteArray("") << "1. " + QString(25, ' ') + "  0    0"
                                    << "10." + QString(25, ' ') + "  0    0";
        QTest::newRow("two records") << QByteArray("\"Lotte\",16,2\r\n\"Daan\",12,2\r\n")
                                     << "1. Lotte" + QString(20, ' ') + "  16    2"
                                     << "10." + QString(25, ' ') + "  0    0";
    }
    void fill() {
        QFETCH(QByteArray, bytes);
        ScoreScreen s;
        if (QTest::currentDataTag() != QLatin1String("shipped table"))
            s.folder.write(DataFile, bytes);
        s.open();
        QCOMPARE(s.list()->count(), 10);
        QTEST(s.list()->item(0)->text(), "first");
        QTEST(s.list()->item(9)->text(), "tenth");
    }

    // The list follows the top 10: a score written while the screen stands shows at once.
    void followsTheTopTen() {
        ScoreScreen s;
        s.open();
        s.session.setPlayerName(QStringLiteral("Lotte"));
        s.topTen.offerScore(99, 2);
        QCOMPARE(s.list()->count(), 10);
        QCOMPARE(s.list()->item(0)->text(), "1. Lotte" + QString(20, ' ') + "  99    2");
        QCOMPARE(s.list()->item(1)->text(), "2. Kwaffel" + QString(18, ' ') + "  30    3");
    }

    // A missing file shows ten empty rows, and the screen never writes it.
    void missingFile() {
        ScoreScreen s(false);
        s.open();
        QCOMPARE(s.list()->count(), 10);
        QCOMPARE(s.list()->item(4)->text(), "5. " + QString(25, ' ') + "  0    0");
        QVERIFY(!QFile::exists(s.folder.file(DataFile)));
    }

    // The list takes the keyboard from the start and is read row by row, each row as a sentence;
    // it cannot scroll, and it keeps its colours.
    void listIsReadRowByRow() {
        ScoreScreen s;
        frmScores1& screen = s.open();
        QListWidget* list = s.list();
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QVERIFY(list->hasFocus());
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(rows->role(), QAccessible::List);
        QCOMPARE(rows->childCount(), 10);
        QCOMPARE(rows->child(0)->text(QAccessible::Name), "1. Kwaffel: 30 punten, niveau 3");
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(rows->child(1)->state().focused);
        QCOMPARE(rows->child(1)->text(QAccessible::Name), "2. Juf Anja: 24 punten, niveau 3");
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentRow(), 9);
        // All ten lines fit, since nothing scrolls to the last.
        const int pitch =
            list->visualItemRect(list->item(1)).top() - list->visualItemRect(list->item(0)).top();
        QVERIFY(pitch >= QFontMetrics(list->font()).ascent());
        QVERIFY(10 * pitch <= list->viewport()->height());
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        const QPalette p = list->palette();
        QCOMPARE(p.color(QPalette::Active, QPalette::Base), QColor(255, 255, 192));
        QCOMPARE(p.color(QPalette::Active, QPalette::Text), QColor(0, 0, 192));
        const QImage image = list->grab().toImage();
        QCOMPARE(QColor(image.pixel(image.width() - 5, 5)), QColor(255, 255, 192));
    }

    // A series op maat is heard as the list shows it, "op maat", not as a fourth level.
    void opMaatIsReadAsShown() {
        ScoreScreen s;
        s.folder.write(DataFile, "\"Sem\",20,4\r\n\"Noor\",12,2\r\n");
        s.open();
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(s.list());
        QVERIFY(s.list()->item(0)->text().endsWith(QStringLiteral("20    op maat")));
        QCOMPARE(rows->child(0)->text(QAccessible::Name), "1. Sem: 20 punten, op maat");
        QCOMPARE(rows->child(1)->text(QAccessible::Name), "2. Noor: 12 punten, niveau 2");
    }

    // Enter presses "Sluiten", wherever the focus is; Escape does as well.
    void enterPressesSluiten() {
        ScoreScreen s;
        frmScores1& screen = s.open();
        screen.show();
        QSignalSpy closed(&screen, &frmScores1::closed);
        QTest::keyClick(&screen, Qt::Key_Return);
        QCOMPARE(closed.count(), 1);
        QTest::keyClick(s.sluiten(), Qt::Key_Enter);
        QCOMPARE(closed.count(), 2);
        QTest::keyClick(&screen, Qt::Key_Escape);
        QCOMPARE(closed.count(), 3);
        QTest::mouseClick(s.sluiten(), Qt::LeftButton);
        QCOMPARE(closed.count(), 4);
        // The same while the list has the keyboard.
        QTest::keyClick(s.list(), Qt::Key_Escape);
        QTest::keyClick(s.list(), Qt::Key_Return);
        QCOMPARE(closed.count(), 6);
    }

    // Only the leaving flow closes the screen. Other closes from within the program, such as
    // Qt closing all windows when the main screen goes, are refused without pressing "Sluiten".
    // (The window manager's close, which does press it, cannot be sent from here.)
    void closing() {
        ScoreScreen s;
        frmScores1& screen = s.open();
        screen.show();
        QSignalSpy closed(&screen, &frmScores1::closed);
        QVERIFY(!screen.close());
        QApplication::closeAllWindows();
        QVERIFY(screen.isVisible());
        QCOMPARE(closed.count(), 0);
        screen.closeForGood();
        QVERIFY(!screen.isVisible());
        QCOMPARE(closed.count(), 0);
    }
};

QTEST_MAIN(TestScoreScreen)
#include "test_scorescreen.moc"
