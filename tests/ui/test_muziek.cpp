#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "support/mainscreenfixture.h"

namespace {

using PlayState = MusicPlayer::PlayState;

// The main screen with its music, on recording players and a copy of the data folders.
struct Screen : MainScreenFixture {
    frmKwaffels* main;
    const MainControls* c;

    explicit Screen(bool withPlayer = true) {
        if (!withPlayer) services.music = nullptr;
        main = &build();
        c = controls.get();
        main->show();
        music.calls.clear();
    }
    void click(ClickableImage* icon) { QTest::mouseClick(icon, Qt::LeftButton); }
    void choose(int option) {
        QRadioButton* choice = c->optMuziek[option];
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
    }
    void ok() { QTest::mouseClick(c->cmdMuziekKeuze, Qt::LeftButton); }
    // The test's current folder holds no tunes: they come from the program folder.
    QString tune(const QString& file) const {
        return folder.file(QStringLiteral("Geluid/") + file);
    }
    QString fileCall(const QString& file) const { return QStringLiteral("file ") + tune(file); }
    int checkedOption() const {
        int found = -1;
        for (int i = 0; i < 7; ++i)
            if (c->optMuziek[i]->isChecked()) found = found == -1 ? i : -2;
        return found;
    }
};

}  // namespace

class TestMuziek : public QObject {
    Q_OBJECT
private slots:
    // --- the icons and the tune panel of the main screen ---

    void musicIconSwitchesOffAndOn() {
        Screen s;
        s.click(s.c->imgMuziek);
        QCOMPARE(s.music.calls, QStringList{"stop"});
        QCOMPARE(s.music.state, PlayState::Stopped);
        s.click(s.c->imgMuziek);
        QCOMPARE(s.music.calls, QStringList({"stop", "play"}));
        QCOMPARE(s.music.state, PlayState::Playing);
        QCOMPARE(s.music.fileName, s.tune(QStringLiteral("cooleys.mid")));
    }

    void panelOpensAndCloses() {
        Screen s;
        QVERIFY(!s.c->fraMuziek->isVisible());
        QCOMPARE(s.checkedOption(), -1);

        // Whatever shares the panel's place has been shown and raised since the screen was
        // built (the exercise and settings panels are); the panel must still come out on top.
        QWidget* panel = s.c->fraMuziek;
        for (QWidget* other : s.main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == panel || !other->geometry().intersects(panel->geometry())) continue;
            other->show();
            other->raise();
        }

        s.click(s.c->imgMuziek2);
        QVERIFY(panel->isVisible());
        QVERIFY(!s.c->imgMuziek2->isEnabled());
        for (int x = panel->x() + 1; x < panel->x() + panel->width(); x += 8) {
            for (int y = panel->y() + 1; y < panel->y() + panel->height(); y += 8) {
                QWidget* top = s.main->childAt(x, y);
                QVERIFY2(top == panel || panel->isAncestorOf(top),
                         qPrintable(top ? top->objectName() : QStringLiteral("nothing")));
            }
        }

        // The choice icon ignores clicks while the panel is open; the music icon still works.
        s.click(s.c->imgMuziek2);
        QVERIFY(s.c->fraMuziek->isVisible());
        s.click(s.c->imgMuziek);
        QCOMPARE(s.music.calls, QStringList{"stop"});

        s.ok();
        QVERIFY(!s.c->fraMuziek->isVisible());
        QVERIFY(s.c->imgMuziek2->isEnabled());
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
        if (musicOff) s.click(s.c->imgMuziek);
        s.click(s.c->imgMuziek2);
        s.music.calls.clear();
        for (int choice : choices) {
            s.choose(choice);
            QCOMPARE(s.checkedOption(), choice);
            QCOMPARE(s.backgroundMusic->chosenTune(),
                     s.c->optMuziek[choice]->property("Tag").toInt());
        }
        QCOMPARE(s.music.calls, QStringList{});

        s.ok();
        QCOMPARE(s.music.calls, QStringList({"stop", s.fileCall(file), "play"}));
        QCOMPARE(s.music.state, PlayState::Playing);
    }

    // The panel keeps the last choice while it is hidden.
    void reopenedPanelShowsTheLastChoice() {
        Screen s;
        s.click(s.c->imgMuziek2);
        s.choose(4);
        s.ok();
        s.click(s.c->imgMuziek2);
        QCOMPARE(s.checkedOption(), 4);
        QCOMPARE(s.backgroundMusic->chosenTune(), 4);
        s.music.calls.clear();
        s.ok();
        QCOMPARE(s.music.calls, QStringList({"stop", s.fileCall("furelise2.mid"), "play"}));
    }

    // Without a music player (no sound at all) the panel still opens and closes, and the choice
    // is kept.
    void screenWithoutPlayer() {
        Screen s(false);
        s.click(s.c->imgMuziek);
        s.click(s.c->imgMuziek2);
        s.choose(0);
        QCOMPARE(s.checkedOption(), 0);
        s.ok();
        QVERIFY(!s.c->fraMuziek->isVisible());
        QVERIFY(s.c->imgMuziek2->isEnabled());
        QCOMPARE(s.backgroundMusic->chosenTune(), 5);
        QCOMPARE(s.music.calls, QStringList{});
    }

    // --- the answer effects ---

    // The sounds box decides at every answer whether its effect sounds.
    void effectsFollowTheSoundsBox() {
        Screen s;
        const auto answer = [&](bool right) {
            const Exercise e = s.main->series().exercise();
            s.c->operationButton(right ? e.operation : e.operation == "+" ? "-" : "+")->click();
            s.c->numberButton(e.factor)->click();
            s.c->cmdControle->click();
            s.c->cmdVolgende->click();
        };
        QVERIFY(s.c->chkGeluid->isChecked());
        QVERIFY(!s.soundEffects->good().isEmpty());
        s.c->cmdStarten->click();
        answer(true);
        s.c->chkGeluid->setChecked(false);
        answer(false);
        s.c->chkGeluid->setChecked(true);
        answer(false);
        QCOMPARE(s.effects.played,
                 QList<QByteArray>({s.soundEffects->good(), s.soundEffects->wrong()}));
        QCOMPARE(s.soundEffects->good(), s.folder.read(QStringLiteral("Geluid/goed.wav")));
        QCOMPARE(s.soundEffects->wrong(), s.folder.read(QStringLiteral("Geluid/fout.wav")));
    }
};

QTEST_MAIN(TestMuziek)
#include "test_muziek.moc"
