#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "core/scoretable.h"
#include "support/layoutcheck.h"
#include "support/testfolder.h"
#include "ui/common/services.h"
#include "ui/common/uifont.h"
#include "ui/scores/frmscores1.h"

namespace {

const QString DataFile = QStringLiteral("Data/scores1.dat");

Services servicesFor(const TestFolder& folder) {
    Services services;
    services.programFolder = folder.path();
    return services;
}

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
        TestFolder folder;
        frmScores1 screen(servicesFor(folder));
        verifyControl(screen, name, geometry, text);
    }

    void window() {
        TestFolder folder;
        frmScores1 screen(servicesFor(folder));
        QCOMPARE(screen.windowTitle(), QStringLiteral("  KWAFFELS  -  DE TOP 10."));
        QCOMPARE(screen.size(), QSize(429, 287));
        QVERIFY(screen.windowFlags().testFlag(Qt::Tool));  // no taskbar entry
        QVERIFY(!screen.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!screen.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(screen.cmdSluiten->isDefault());
        QCOMPARE(screen.lstScores->font().family(), QStringLiteral("Courier New"));
        QVERIFY(screen.lstScores->font().bold());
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
        TestFolder folder;
        if (QTest::currentDataTag() != QLatin1String("shipped table"))
            folder.write(DataFile, bytes);
        frmScores1 screen(servicesFor(folder));
        QCOMPARE(screen.lstScores->count(), 10);
        QTEST(screen.lstScores->item(0)->text(), "first");
        QTEST(screen.lstScores->item(9)->text(), "tenth");
    }

    // A missing file shows ten empty rows, and the screen never writes it.
    void missingFile() {
        TestFolder folder(false);
        frmScores1 screen(servicesFor(folder));
        QCOMPARE(screen.lstScores->count(), 10);
        QCOMPARE(screen.lstScores->item(4)->text(), "5. " + QString(25, ' ') + "  0    0");
        QVERIFY(!QFile::exists(folder.file(DataFile)));
    }

    // The list takes the keyboard from the start and is read row by row, each row as a sentence;
    // it cannot scroll, and it keeps its colours.
    void listIsReadRowByRow() {
        TestFolder folder;
        frmScores1 screen(servicesFor(folder));
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QVERIFY(screen.lstScores->hasFocus());
        QCOMPARE(screen.lstScores->currentRow(), 0);
        QCOMPARE(screen.lstScores->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(screen.lstScores);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 10);
        QCOMPARE(list->child(0)->text(QAccessible::Name), "1. Kwaffel: 30 punten, niveau 3");
        QTest::keyClick(screen.lstScores, Qt::Key_Down);
        QCOMPARE(screen.lstScores->currentRow(), 1);
        QVERIFY(list->child(1)->state().focused);
        QCOMPARE(list->child(1)->text(QAccessible::Name), "2. Juf Anja: 24 punten, niveau 3");
        QTest::keyClick(screen.lstScores, Qt::Key_End);
        QCOMPARE(screen.lstScores->currentRow(), 9);
        // All ten lines fit, since nothing scrolls to the last.
        const int pitch = screen.lstScores->visualItemRect(screen.lstScores->item(1)).top() -
                          screen.lstScores->visualItemRect(screen.lstScores->item(0)).top();
        QVERIFY(pitch >= QFontMetrics(screen.lstScores->font()).ascent());
        QVERIFY(10 * pitch <= screen.lstScores->viewport()->height());
        QCOMPARE(screen.lstScores->verticalScrollBar()->value(), 0);
        const QPalette p = screen.lstScores->palette();
        QCOMPARE(p.color(QPalette::Active, QPalette::Base), QColor(255, 255, 192));
        QCOMPARE(p.color(QPalette::Active, QPalette::Text), QColor(0, 0, 192));
        const QImage image = screen.lstScores->grab().toImage();
        QCOMPARE(QColor(image.pixel(image.width() - 5, 5)), QColor(255, 255, 192));
    }

    // Escape, like Enter, presses "Sluiten" while the list has the keyboard.
    void escapePressesSluiten() {
        TestFolder folder;
        frmScores1 screen(servicesFor(folder));
        screen.show();
        QSignalSpy clicks(screen.cmdSluiten, &QPushButton::clicked);
        QTest::keyClick(screen.lstScores, Qt::Key_Escape);
        QTest::keyClick(screen.lstScores, Qt::Key_Return);
        QCOMPARE(clicks.count(), 2);
    }

    // Enter presses "Sluiten", wherever the focus is.
    void enterPressesSluiten() {
        TestFolder folder;
        frmScores1 screen(servicesFor(folder));
        screen.show();
        QSignalSpy clicks(screen.cmdSluiten, &QPushButton::clicked);
        QTest::keyClick(&screen, Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);
        QTest::keyClick(screen.cmdSluiten, Qt::Key_Enter);
        QCOMPARE(clicks.count(), 2);
    }

    // Only the leaving flow closes the screen. Other closes from within the program, such as
    // Qt closing all windows when the main screen goes, are refused without pressing "Sluiten".
    // (The window manager's close, which does press it, cannot be sent from here.)
    void closing() {
        TestFolder folder;
        frmScores1 screen(servicesFor(folder));
        screen.show();
        QSignalSpy clicks(screen.cmdSluiten, &QPushButton::clicked);
        QVERIFY(!screen.close());
        QApplication::closeAllWindows();
        QVERIFY(screen.isVisible());
        QCOMPARE(clicks.count(), 0);
        screen.closeForGood();
        QVERIFY(!screen.isVisible());
        QCOMPARE(clicks.count(), 0);
    }
};

QTEST_MAIN(TestScoreScreen)
#include "test_scorescreen.moc"
