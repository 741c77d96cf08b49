#include <QSignalSpy>
#include <QtTest>

#include "core/scores/session.h"
#include "core/scores/topten.h"
#include "support/testfolder.h"

namespace {

const QString DataFile = QStringLiteral("Data/scores1.dat");

// The top 10 of one game over a copy of the shipped data.
struct Game {
    explicit Game(const TestFolder& folder, const QString& name = {})
        : topTen(DataFolders(folder.path()), session) {
        if (!name.isNull()) session.setPlayerName(name);
    }
    Session session;
    TopTen topTen;
};

}  // namespace

class TestTopTen : public QObject {
    Q_OBJECT
private slots:
    void reloadReadsTheFile() {
        TestFolder folder;
        folder.write(DataFile, "\"Lotte\",16,2\r\n\"Daan\",12,2\r\n");
        Game game(folder);
        QSignalSpy changed(&game.topTen, &TopTen::changed);
        game.topTen.reload();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(game.topTen.table().row(1).name, QStringLiteral("Lotte"));
        QCOMPARE(game.topTen.table().row(2).score, 12.0);
        QCOMPARE(game.topTen.table().row(3).name, QString());
    }

    // An offer goes into the file under the player's name with the series' level, and the table
    // is the file as written.
    void offerIsWrittenAndReadBack() {
        TestFolder folder;
        Game game(folder, QStringLiteral("Pim"));
        QSignalSpy changed(&game.topTen, &TopTen::changed);
        QSignalSpy failed(&game.topTen, &TopTen::writeFailed);
        game.topTen.offerScore(31, 3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(folder.read(DataFile).startsWith("\"Pim\",31,3\r\n"));
        QCOMPARE(game.topTen.table().row(1).name, QStringLiteral("Pim"));
        QCOMPARE(game.topTen.table().row(1).level, 3.0);
    }

    // Without a name the player is "vriendje", in the file and for the rest of the run.
    void namelessPlayer() {
        TestFolder folder(false);
        Game game(folder);
        QVERIFY(game.session.playerName().isEmpty());
        game.topTen.offerScore(1, 1);
        QCOMPARE(game.session.playerName(), DefaultPlayerName);
        QByteArray expected = "\"vriendje\",1,1\r\n";
        for (int r = 2; r <= 10; ++r) expected += "\"\",0,0\r\n";
        QCOMPARE(folder.read(DataFile), expected);
    }

    // Two games on one file: each offer is made against the file as it is then, not against
    // the table the game read before.
    void anotherGameWroteMeanwhile() {
        TestFolder folder(false);
        Game first(folder, QStringLiteral("Anna"));
        Game second(folder, QStringLiteral("Bram"));
        first.topTen.reload();
        second.topTen.offerScore(40, 2);
        first.topTen.offerScore(35, 1);
        QCOMPARE(first.topTen.table().row(1).name, QStringLiteral("Bram"));
        QCOMPARE(first.topTen.table().row(2).name, QStringLiteral("Anna"));
        QVERIFY(folder.read(DataFile).startsWith("\"Bram\",40,2\r\n\"Anna\",35,1\r\n"));
    }

    // A file that cannot be written: told once per offer with the reason, the file stays as it
    // was, and the table shows what can be read.
    void unwritableFile() {
        TestFolder folder(false);
        folder.write(QStringLiteral("Data"), "not a folder");
        Game game(folder, QStringLiteral("Pim"));
        QSignalSpy changed(&game.topTen, &TopTen::changed);
        QSignalSpy failed(&game.topTen, &TopTen::writeFailed);
        game.topTen.offerScore(5, 1);
        game.topTen.offerScore(6, 1);
        QCOMPARE(failed.count(), 2);
        QCOMPARE(failed.first().first().toString(),
                 QStringLiteral("Je score kon niet bewaard worden: de map voor de top 10 "
                                "ontbreekt.\r\nDe top 10 blijft zoals hij was."));
        QVERIFY(!failed.first().last().toString().isEmpty());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(folder.read(QStringLiteral("Data")), QByteArray("not a folder"));
        QCOMPARE(game.topTen.table().row(1).name, QString());
    }
};

QTEST_GUILESS_MAIN(TestTopTen)
#include "test_topten.moc"
