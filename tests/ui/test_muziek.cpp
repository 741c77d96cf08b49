#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ui/main/frmkwaffels.h"
#include "ui/common/clickableimage.h"
#include "ui/main/frmmuziek.h"
#include "ui/main/muziek.h"
#include "support/recordingaudio.h"
#include "support/scripteddialogs.h"
#include "support/scriptedrandom.h"
#include "support/testfolder.h"

namespace {

QString tune(const QString& file) {
    return QDir::currentPath() + QStringLiteral("/Geluid/") + file;
}

QString fileCall(const QString& file) { return QStringLiteral("file ") + tune(file); }

// The main screen with its music holder, on recording players and a copy of the data folders.
struct Screen {
    TestFolder folder;
    ScriptedDialogs dialogs;
    ScriptedRandom random;
    RecordingEffects effects;
    RecordingMusic music;
    Services services;
    std::unique_ptr<frmMuziek> holder;
    std::unique_ptr<frmKwaffels> main;

    explicit Screen(bool withHolder = true) {
        services.dialogs = &dialogs;
        services.random = &random;
        services.effects = &effects;
        services.music = &music;
        services.programFolder = folder.path();
        main = std::make_unique<frmKwaffels>(services);
        if (withHolder) {
            holder = std::make_unique<frmMuziek>(&music);
            main->setMusicHolder(holder.get());
        }
        main->show();
        music.calls.clear();
    }
    ~Screen() {
        // The screen may still point at the holder while it goes.
        main.reset();
        holder.reset();
    }
    void click(ClickableImage* icon) { QTest::mouseClick(icon, Qt::LeftButton); }
    void choose(int option) {
        QRadioButton* choice = main->optMuziek[option];
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
    }
    void ok() { QTest::mouseClick(main->cmdMuziekKeuze, Qt::LeftButton); }
    int checkedOption() const {
        int found = -1;
        for (int i = 0; i < 7; ++i)
            if (main->optMuziek[i]->isChecked()) found = found == -1 ? i : -2;
        return found;
    }
};

}  // namespace

class TestMuziek : public QObject {
    Q_OBJECT
private slots:
    // --- the procedures, on a recording player ---

    // Loading the holder starts the opening tune and passes through stop and play again.
    void holderStartsTheOpeningTune() {
        RecordingMusic music;
        frmMuziek holder(&music);
        QCOMPARE(music.calls,
                 QStringList({fileCall(QStringLiteral("cooleys.mid")), "play", "stop", "play"}));
        QCOMPARE(music.state, int(MusicPlayer::Playing));
        QCOMPARE(holder.txtMuziek->text(), QStringLiteral("7"));
        QVERIFY(!holder.isVisible());
    }

    // The tunes are looked up under the current directory first, then in the program folder:
    // started from a desktop menu, the current directory is the home folder.
    void tunesFollowTheCurrentDirectory_data() {
        QTest::addColumn<bool>("tunesInCurrent");
        QTest::newRow("current directory holds the tunes") << true;
        QTest::newRow("current directory without tunes: the program folder's") << false;
    }
    void tunesFollowTheCurrentDirectory() {
        QFETCH(bool, tunesInCurrent);
        TestFolder program;
        QTemporaryDir elsewhere;
        if (tunesInCurrent) {
            QDir().mkpath(QDir(elsewhere.path()).filePath(QStringLiteral("Geluid")));
            for (const QString tune : {QStringLiteral("cooleys.mid"), QStringLiteral("ballet.mid")})
                QVERIFY(
                    QFile::copy(program.file(QStringLiteral("Geluid/") + tune),
                                QDir(elsewhere.path()).filePath(QStringLiteral("Geluid/") + tune)));
        }
        const QString found = tunesInCurrent ? elsewhere.path() : program.path();
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        RecordingMusic music;
        frmMuziek holder(&music, program.path());
        holder.txtMuziek->setText(QStringLiteral("2"));
        Muziek::PlayChosenTune(holder);
        QDir::setCurrent(previous);
        QCOMPARE(music.calls.first(),
                 QStringLiteral("file ") + QDir(found).filePath("Geluid/cooleys.mid"));
        QCOMPARE(music.fileName, QDir(found).filePath("Geluid/ballet.mid"));
    }

    void toggleMusic_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("after");
        QTest::newRow("playing: stop") << 2 << QStringList{"stop"} << 0;
        QTest::newRow("stopped: play") << 0 << QStringList{"play"} << 2;
        QTest::newRow("paused: nothing") << 1 << QStringList{} << 1;
        QTest::newRow("another state: nothing") << 3 << QStringList{} << 3;
        QTest::newRow("negative state: nothing") << -1 << QStringList{} << -1;
    }
    void toggleMusic() {
        QFETCH(int, state);
        QFETCH(QStringList, calls);
        QFETCH(int, after);
        RecordingMusic music;
        frmMuziek holder(&music);
        music.calls.clear();
        music.state = state;
        Muziek::ToggleMusic(holder);
        QCOMPARE(music.calls, calls);
        QCOMPARE(music.state, after);
    }

    void playChosenTune_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("file");  // empty: the file name stays as it was
        QTest::newRow("1") << "1"
                           << "wilucome.mid";
        QTest::newRow("2") << "2"
                           << "ballet.mid";
        QTest::newRow("3") << "3"
                           << "highreel.mid";
        QTest::newRow("4") << "4"
                           << "furelise2.mid";
        QTest::newRow("5") << "5"
                           << "duits.mid";
        QTest::newRow("6") << "6"
                           << "singingrain.mid";
        QTest::newRow("7") << "7"
                           << "pipeswed.mid";
        QTest::newRow("8, the opening tune") << "8"
                                             << "cooleys.mid";
        QTest::newRow("written with a comma") << "5,0"
                                              << "duits.mid";
        QTest::newRow("not whole") << "5,5"
                                   << "";
        QTest::newRow("0") << "0"
                           << "";
        QTest::newRow("9") << "9"
                           << "";
        QTest::newRow("not a number") << "vijf"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void playChosenTune() {
        QFETCH(QString, number);
        QFETCH(QString, file);
        RecordingMusic music;
        frmMuziek holder(&music);
        music.calls.clear();
        holder.txtMuziek->setText(number);
        Muziek::PlayChosenTune(holder);
        QStringList expected{"stop"};
        if (!file.isEmpty()) expected << fileCall(file);
        expected << "setting 20"
                 << "play";
        QCOMPARE(music.calls, expected);
        QCOMPARE(music.fileName, tune(file.isEmpty() ? QStringLiteral("cooleys.mid") : file));
        QCOMPARE(music.state, int(MusicPlayer::Playing));
    }

    // Closing the holder stops a tune that plays, and only then.
    void holderUnload_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("playing") << 2 << QStringList{"stop"};
        QTest::newRow("stopped") << 0 << QStringList{};
        QTest::newRow("another state") << 1 << QStringList{};
    }
    void holderUnload() {
        QFETCH(int, state);
        QFETCH(QStringList, calls);
        RecordingMusic music;
        auto holder = std::make_unique<frmMuziek>(&music);
        music.calls.clear();
        music.state = state;
        holder.reset();
        QCOMPARE(music.calls, calls);
    }

    // --- the icons and the tune panel of the main screen ---

    void musicIconSwitchesOffAndOn() {
        Screen s;
        s.click(s.main->imgMuziek);
        QCOMPARE(s.music.calls, QStringList{"stop"});
        QCOMPARE(s.music.state, int(MusicPlayer::Stopped));
        s.click(s.main->imgMuziek);
        QCOMPARE(s.music.calls, QStringList({"stop", "play"}));
        QCOMPARE(s.music.state, int(MusicPlayer::Playing));
        QCOMPARE(s.music.fileName, tune(QStringLiteral("cooleys.mid")));
    }

    void panelOpensAndCloses() {
        Screen s;
        QVERIFY(!s.main->fraMuziek->isVisible());
        QCOMPARE(s.checkedOption(), -1);

        // Whatever shares the panel's place has been shown and raised since the screen was
        // built (the exercise and settings panels are); the panel must still come out on top.
        QWidget* panel = s.main->fraMuziek;
        for (QWidget* other : s.main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == panel || !other->geometry().intersects(panel->geometry())) continue;
            other->show();
            other->raise();
        }

        s.click(s.main->imgMuziek2);
        QVERIFY(panel->isVisible());
        QVERIFY(!s.main->imgMuziek2->isEnabled());
        for (int x = panel->x() + 1; x < panel->x() + panel->width(); x += 8) {
            for (int y = panel->y() + 1; y < panel->y() + panel->height(); y += 8) {
                QWidget* top = s.main->childAt(x, y);
                QVERIFY2(top == panel || panel->isAncestorOf(top),
                         qPrintable(top ? top->objectName() : QStringLiteral("nothing")));
            }
        }

        // The choice icon ignores clicks while the panel is open; the music icon still works.
        s.click(s.main->imgMuziek2);
        QVERIFY(s.main->fraMuziek->isVisible());
        s.click(s.main->imgMuziek);
        QCOMPARE(s.music.calls, QStringList{"stop"});

        s.ok();
        QVERIFY(!s.main->fraMuziek->isVisible());
        QVERIFY(s.main->imgMuziek2->isEnabled());
    }

    // A choice is heard only after "O.K."; the panel's Tag, not the option's place, picks the
    // tune; the last of several choices counts; "O.K." plays even when the music was off.
    void choosingATune_data() {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<bool>("musicOff");
        QTest::addColumn<QString>("file");
        QTest::newRow("no choice") << QList<int>{} << false << "pipeswed.mid";
        QTest::newRow("even dansen ?") << QList<int>{0} << false << "duits.mid";
        QTest::newRow("Iers deuntje 1") << QList<int>{1} << false << "wilucome.mid";
        QTest::newRow("kleine symfonie") << QList<int>{2} << false << "ballet.mid";
        QTest::newRow("Iers deuntje 2") << QList<int>{3} << false << "pipeswed.mid";
        QTest::newRow("piano-muziek") << QList<int>{4} << false << "furelise2.mid";
        QTest::newRow("Iers deuntje 3") << QList<int>{5} << false << "highreel.mid";
        QTest::newRow("regendansje") << QList<int>{6} << false << "singingrain.mid";
        QTest::newRow("several, the last counts")
            << QList<int>{0, 4, 6} << false << "singingrain.mid";
        QTest::newRow("music switched off") << QList<int>{2} << true << "ballet.mid";
    }
    void choosingATune() {
        QFETCH(QList<int>, choices);
        QFETCH(bool, musicOff);
        QFETCH(QString, file);
        Screen s;
        if (musicOff) s.click(s.main->imgMuziek);
        s.click(s.main->imgMuziek2);
        s.music.calls.clear();
        for (int choice : choices) {
            s.choose(choice);
            QCOMPARE(s.checkedOption(), choice);
            QCOMPARE(s.holder->txtMuziek->text(),
                     s.main->optMuziek[choice]->property("Tag").toString());
        }
        QCOMPARE(s.music.calls, QStringList{});

        s.ok();
        QCOMPARE(s.music.calls, QStringList({"stop", fileCall(file), "setting 20", "play"}));
        QCOMPARE(s.music.state, int(MusicPlayer::Playing));
    }

    // The panel keeps the last choice while it is hidden.
    void reopenedPanelShowsTheLastChoice() {
        Screen s;
        s.click(s.main->imgMuziek2);
        s.choose(4);
        s.ok();
        s.click(s.main->imgMuziek2);
        QCOMPARE(s.checkedOption(), 4);
        QCOMPARE(s.holder->txtMuziek->text(), QStringLiteral("4"));
        s.music.calls.clear();
        s.ok();
        QCOMPARE(s.music.calls,
                 QStringList({"stop", fileCall("furelise2.mid"), "setting 20", "play"}));
    }

    // A screen without a music holder still opens and closes its panel, and plays nothing.
    void screenWithoutHolder() {
        Screen s(false);
        s.click(s.main->imgMuziek);
        s.click(s.main->imgMuziek2);
        s.choose(0);
        QCOMPARE(s.checkedOption(), 0);
        s.ok();
        QVERIFY(!s.main->fraMuziek->isVisible());
        QVERIFY(s.main->imgMuziek2->isEnabled());
        QCOMPARE(s.music.calls, QStringList{});
    }

    // --- the answer effects ---

    // The sounds box is read at every call.
    void playEffectFollowsTheSoundsBox() {
        Screen s;
        QVERIFY(s.main->chkGeluid->isChecked());
        QVERIFY(!s.main->GoodSound.isEmpty());
        s.main->PlayEffect(s.main->GoodSound);
        s.main->chkGeluid->setChecked(false);
        s.main->PlayEffect(s.main->WrongSound);
        s.main->chkGeluid->setChecked(true);
        s.main->PlayEffect(s.main->WrongSound);
        QCOMPARE(s.effects.played, QList<QByteArray>({s.main->GoodSound, s.main->WrongSound}));
        QCOMPARE(s.main->GoodSound, s.folder.read(QStringLiteral("Geluid/goed.wav")));
        QCOMPARE(s.main->WrongSound, s.folder.read(QStringLiteral("Geluid/fout.wav")));
    }
};

QTEST_MAIN(TestMuziek)
#include "test_muziek.moc"
