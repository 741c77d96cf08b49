#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/screens.h"
#include "core/history/historydatabase.h"
#include "support/gamefixture.h"
#include "support/maincontrols.h"
#include "support/rawsqlite.h"
#include "ui/main/frmkwaffels.h"

namespace {

const QString Verdicts[] = {QStringLiteral("PRIMA !"), QStringLiteral("OEPS ! FOUT !")};

// A game started the way main() starts it, keeping its history in `historyFolder`.
struct HistoryGame : GameFixture {
    std::unique_ptr<Screens> screens;

    explicit HistoryGame(const QString& historyFolder) {
        services.historyFolder = historyFolder;
        screens = std::make_unique<Screens>(services);
        dialogs.inputAnswers = {QStringLiteral("Noor")};
        screens->start();
        screens->startUp();
        dialogs.shown.clear();
    }

    // Starts a series if none runs, and answers the exercise with "+" and "10".
    void answer() {
        MainControls c(screens->main());
        if (c.cmdStarten->isVisible()) c.cmdStarten->click();
        if (c.cmdVolgende->isVisible()) c.cmdVolgende->click();
        c.operationButton("+")->click();
        c.numberButton("10")->click();
        c.cmdControle->click();
    }
};

int answersIn(const QString& folder) {
    RawSqlite raw(folder + QStringLiteral("/history.sqlite"));
    return raw.value("SELECT count(*) FROM answer").toInt();
}

}  // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    // The history opens once the main screen is up; each answer is in it while its verdict
    // box is still open.
    void answersWrittenBeforeTheVerdict() {
        QTemporaryDir dir;
        HistoryGame game(dir.path());
        QVERIFY(!game.screens->history()->isOpen());  // not on the way to the first screen
        QTRY_VERIFY(game.screens->history()->isOpen());
        QList<int> atVerdict;
        game.dialogs.whileOpen = [&](const ScriptedDialogs::Box& box) {
            if (box.title == Verdicts[0] || box.title == Verdicts[1])
                atVerdict << answersIn(dir.path());
        };
        game.answer();
        game.answer();
        QCOMPARE(atVerdict, QList<int>({1, 2}));
        RawSqlite raw(dir.filePath("history.sqlite"));
        QCOMPARE(raw.value("SELECT name FROM child").toString(), QStringLiteral("Noor"));
        QCOMPARE(raw.value("SELECT count(*) FROM series").toInt(), 1);
        QCOMPARE(raw.value("SELECT group_concat(chosen_operation || chosen_number) FROM answer")
                     .toString(),
                 QStringLiteral("+10,+10"));
    }

    // A history that cannot be written: the game goes on, and the player hears of it once,
    // before the first verdict.
    void unwritableToldOnce() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        HistoryGame game(dir.filePath("file/Kwaffels"));
        QTRY_COMPARE(game.screens->history()->status(), HistoryDatabase::Status::Unavailable);
        game.answer();
        game.answer();
        QStringList titles;
        for (const ScriptedDialogs::Box& box : game.dialogs.shown) titles << box.title;
        QCOMPARE(titles.count("KWAFFELS"), 1);
        QVERIFY(Verdicts[0] == titles[1] || Verdicts[1] == titles[1]);
        QCOMPARE(game.dialogs.shown.first().text, HistoryDatabase::UnsavedText);
        QCOMPARE(game.dialogs.shown.first().icon, Dialogs::Icon::Exclamation);
    }

    void noFolderNoHistory() {
        HistoryGame game{QString()};
        QTest::qWait(50);
        QVERIFY(!game.screens->history());
        game.answer();
        QCOMPARE(game.dialogs.shown.size(), 1);  // the verdict only
    }
};

QTEST_MAIN(TestHistory)
#include "test_history.moc"
