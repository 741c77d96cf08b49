#include <QtTest>

#include "core/base/appglobals.h"
#include "core/scores/scoretable.h"
#include "support/seriesgame.h"
#include "ui/common/uifont.h"

// The top 10 after the judged answers of a series: the player's name, the level and the points,
// and a score file that is missing, cannot be written or meets an awkward name.
class TestSeriesScores : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    // The points follow the option selected when judging; the level stored stays the series'.
    void pointsFollowTheOptionAtJudging() {
        SeriesGame game;
        frmKwaffels& s = *game.screen;
        const MainControls& c = *game.c;
        Exercise e = game.start(1);
        game.setLevel(3);  // in the open settings panel, not closed
        game.answer(e, Answer::Right);
        c.cmdControle->click();
        QCOMPARE(s.series().score(), 3);
        QCOMPARE(s.series().difficulty(), 1);
        const QList<Row> rows = rowsOf(game.folder.read(DataFile));
        const auto it =
            std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.name == "Pim"; });
        QVERIFY(it != rows.end());
        QCOMPARE(it->score, 3);
        QCOMPARE(it->level, 1);
    }

    // No score file at all: the first judgement writes one with the player on top; an empty
    // name becomes "vriendje" for good.
    void missingScoreFile() {
        SeriesGame game(true, QString());
        QFile::remove(game.folder.file(DataFile));
        const Exercise e = game.start(1);
        game.answer(e, Answer::Right);
        game.c->cmdControle->click();
        QCOMPARE(game.session.playerName(), DefaultPlayerName);
        QByteArray expected = "\"vriendje\",1,1\r\n";
        for (int r = 2; r <= 10; ++r) expected += "\"\",0,0\r\n";
        QCOMPARE(game.folder.read(DataFile), expected);
    }

    // A score file that cannot be written: the game goes on, and says so once in the run, after
    // the first verdict, with one line on stderr.
    void unwritableScoreFile() {
        SeriesGame game(false);
        game.folder.write(QStringLiteral("Data"), "not a folder");
        frmKwaffels& s = *game.screen;
        const MainControls& c = *game.c;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^De score is niet bewaard: ")));
        Exercise e = game.start(1);
        for (int i = 0; i < 3; ++i) {
            game.answer(e, Answer::Right);
            c.cmdControle->click();
            e = game.next(1);
        }
        QCOMPARE(s.series().score(), 3);
        QCOMPARE(game.dialogs.shown.size(), 4);  // the three verdicts and one word about the file
        QCOMPARE(game.dialogs.shown[0].text, RightText);
        const ScriptedDialogs::Box& unsaved = game.dialogs.shown[1];
        QCOMPARE(unsaved.title, ApplicationTitle);
        QCOMPARE(unsaved.text, QStringLiteral("Je score kon niet bewaard worden: de map voor de "
                                              "top 10 ontbreekt.\r\n"
                                              "De top 10 blijft zoals hij was."));
        QCOMPARE(unsaved.icon, Dialogs::Icon::Exclamation);
        QCOMPARE(game.dialogs.shown[2].text, RightText);
        QCOMPARE(game.folder.read(QStringLiteral("Data")), QByteArray("not a folder"));
        QCOMPARE(game.scoreList()->count(), 10);
        QCOMPARE(game.scoreList()->item(0)->text(), FormatScoreLine(1, {}));
    }

    // A name with quotes and line breaks stays as typed in the game; the file stays sound.
    void awkwardName() {
        SeriesGame game;
        game.session.setPlayerName(QStringLiteral("Jan \"de Snelle\"\r\nPiet"));
        const Exercise e = game.start(1);
        game.setLevel(3);  // 3 points beat the shipped row 10
        game.answer(e, Answer::Right);
        game.c->cmdControle->click();
        QCOMPARE(game.session.playerName(), QStringLiteral("Jan \"de Snelle\"\r\nPiet"));
        const QByteArray file = game.folder.read(DataFile);
        QCOMPARE(file.count("\r\n"), 10);
        QVERIFY(file.contains("\"Jan 'de Snelle'  Piet\",3,1\r\n"));
    }
};

QTEST_MAIN(TestSeriesScores)
#include "test_seriesscores.moc"
