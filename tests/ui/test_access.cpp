#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "support/accesswalk.h"
#include "support/mainscreenfixture.h"
#include "support/startedgame.h"
#include "ui/common/uifont.h"
#include "ui/farewell/frmeinde.h"
#include "ui/help/frmhelp.h"
#include "ui/help/helpsurface.h"
#include "ui/info/frmgebruik.h"
#include "ui/intro/frmintro.h"
#include "ui/scores/frmscores1.h"

namespace {

QString describe(const AccessNode& n) {
    return QStringLiteral("%1 (%2, role %3)")
        .arg(n.name, n.widget ? n.widget->objectName() : QStringLiteral("?"))
        .arg(int(n.role));
}

// What holds for every screen: only what is on show is in the tree, and every control that
// can be used says what it is and what it does.
void verifyTree(QWidget* window) {
    const QList<AccessNode> nodes = accessTree(window);
    QVERIFY(nodes.size() > 1);
    for (const AccessNode& n : nodes) {
        // The rows of a list are no widgets of their own.
        if (!n.widget && n.role == QAccessible::ListItem) continue;
        QVERIFY2(n.widget, qPrintable(describe(n)));
        // Qt lists the place of a scroll bar that a text or list box does not show; it holds
        // nothing to read or press.
        const QWidget* holder = n.widget->parentWidget();
        if (n.widget->objectName().startsWith(QLatin1String("qt_scrollarea_")) ||
            (holder && holder->objectName().startsWith(QLatin1String("qt_scrollarea_"))))
            continue;
        QVERIFY2(n.widget->isVisible(), qPrintable(describe(n)));
        QVERIFY2(!n.iface->state().invisible, qPrintable(describe(n)));
        QVERIFY2(!qobject_cast<QLineEdit*>(n.widget), qPrintable(describe(n)));
        if (isInteractive(n) && n.widget->isEnabled()) {
            QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(describe(n)));
            QVERIFY2(!n.actions.isEmpty(), qPrintable(describe(n)));
        }
        if (n.role == QAccessible::Graphic)
            QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(describe(n)));
    }
}

const AccessNode* findNode(const QList<AccessNode>& nodes, const QWidget* widget) {
    for (const AccessNode& n : nodes)
        if (n.widget == widget) return &n;
    return nullptr;
}

}  // namespace

class TestAccess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void iconsAreNamedButtons_data() {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("name");
        QTest::newRow("info") << "imgInfo"
                              << "Informatie over de maker";
        QTest::newRow("music") << "imgMuziek"
                               << "Muziek aan of uit";
        QTest::newRow("tunes") << "imgMuziek2"
                               << "Kies een deuntje";
        QTest::newRow("help") << "imgHelp"
                              << "Uitleg";
        QTest::newRow("settings") << "imgInstellen"
                                  << "Instellingen";
        QTest::newRow("progress") << "imgVoortgang"
                                  << "Voortgang";
        QTest::newRow("exit") << "imgSluiten"
                              << "Stoppen";
    }
    void iconsAreNamedButtons() {
        QFETCH(QString, icon);
        QFETCH(QString, name);
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        auto* image = screen.findChild<ClickableImage*>(icon);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(image);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QVERIFY(image->focusPolicy() & Qt::TabFocus);
        if (icon != QLatin1String("imgMuziek")) {
            QCOMPARE(iface->role(), QAccessible::Button);
            QVERIFY(iface->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
            return;
        }
        // The music icon is a switch that says whether the music plays.
        QCOMPARE(iface->role(), QAccessible::CheckBox);
        QVERIFY(iface->state().checkable);
        QVERIFY(iface->state().checked);
        QCOMPARE(f.music.state, MusicPlayer::PlayState::Playing);
        // Its toggle switches the music as a click does.
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!iface->state().checked);
        QCOMPARE(f.music.state, MusicPlayer::PlayState::Stopped);
        image->click();
        QVERIFY(iface->state().checked);
        QCOMPARE(f.music.state, MusicPlayer::PlayState::Playing);
    }

    // Where no tune can play, the music switch stays off: a screen reader never hears it
    // switched on, by a click or by its own toggle.
    void musicSwitchWithoutTuneStaysOff() {
        MainScreenFixture f;
        f.music.silent = true;
        frmKwaffels& screen = f.build();
        auto* image = screen.findChild<ClickableImage*>(QStringLiteral("imgMuziek"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(image);
        QVERIFY(!iface->state().checked);
        image->click();
        QVERIFY(!iface->state().checked);
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!iface->state().checked);
        QVERIFY(f.music.calls.count(QStringLiteral("play")) >= 2);
        QCOMPARE(f.music.state, MusicPlayer::PlayState::Stopped);
    }

    // The main screen in each of its states, at each level.
    void mainScreen_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("gemakkelijk") << 1;
        QTest::newRow("iets moeilijker") << 2;
        QTest::newRow("extra moeilijk") << 3;
        QTest::newRow("op maat") << 4;
    }
    void mainScreen() {
        QFETCH(int, level);
        StartedGame game;
        frmKwaffels& s = game.main();
        const MainControls c = game.controls();
        // The level through the settings panel, which sets the series up afresh as it closes.
        c.imgInstellen->click();
        c.level(level)->click();
        c.cmdInstellen->click();
        QCOMPARE(s.series().difficulty(), level);
        verifyTree(&s);
        // Before "Starten": no exercise, no choice buttons, no closed panel in the tree.
        QList<AccessNode> nodes = accessTree(&s);
        for (QWidget* absent : std::initializer_list<QWidget*>{
                 c.cmdOperand[0], c.cmdGetal[0], c.cmdControle, c.fraInstellen, c.opt6, c.fraMuziek,
                 c.imgGoed, c.imgControle})
            QVERIFY2(!findNode(nodes, absent), qPrintable(absent->objectName()));
        QVERIFY(findNode(nodes, c.cmdStarten));
        QCOMPARE(findNode(nodes, c.img01)->role, QAccessible::Graphic);

        c.cmdStarten->click();
        if (QTest::currentTestFailed()) return;
        verifyTree(&s);
        const Exercise e = s.series().exercise();
        nodes = accessTree(&s);
        // The sum reads as one text, and nothing in the tree gives the answer away.
        const AccessNode* line = findNode(nodes, c.lblGetal1);
        QVERIFY(line);
        QCOMPARE(line->name, e.firstNumber + " ? ? = " + e.result);
        for (QWidget* part :
             std::initializer_list<QWidget*>{c.lblOperand, c.lblGetal, c.lblOpdracht2, c.lblGetal2})
            QVERIFY(!findNode(nodes, part));
        const QString solved =
            e.firstNumber + " " + e.operation + " " + e.factor + " = " + e.result;
        for (const AccessNode& n : nodes) {
            for (const QString& text : {n.name, n.description, n.value}) {
                QVERIFY2(!text.contains(solved), qPrintable(describe(n)));
                if (!isInteractive(n) && n.role != QAccessible::Grouping) {
                    QVERIFY2(text != e.factor, qPrintable(describe(n)));
                    QVERIFY2(text != e.operation, qPrintable(describe(n)));
                }
            }
        }
        QCOMPARE(findNode(nodes, c.cmdOperand[3]) != nullptr, level > 1);
        QCOMPARE(findNode(nodes, c.fraGetal2) != nullptr, level > 1);
        QCOMPARE(findNode(nodes, c.fraGetal3) != nullptr, level >= 3);  // op maat shows all
        for (QGroupBox* panel : {c.fraBewerking, c.fraGetal1, c.fraGetal2, c.fraGetal3})
            if (const AccessNode* n = findNode(nodes, panel)) QVERIFY(!n->name.isEmpty());

        // The score and the count are labelled by their captions.
        for (auto [caption, value] : {std::pair<QLabel*, QLabel*>{c.lbl1, c.lblScore},
                                      std::pair<QLabel*, QLabel*>{c.lbl2, c.lblMaxScore}}) {
            const auto labels =
                QAccessible::queryAccessibleInterface(value)->relations(QAccessible::Label);
            QVERIFY(!labels.isEmpty());
            QCOMPARE(labels.first().first->object(), caption);
        }

        // The line changes as the child chooses.
        c.numberButton(e.factor)->click();
        QCOMPARE(findNode(accessTree(&s), c.lblGetal1)->name,
                 e.firstNumber + " ? " + e.factor + " = " + e.result);
        verifyTree(&s);
        c.cmdOperand[QStringLiteral("+-x:").indexOf(e.operation)]->click();
        c.cmdControle->click();
        nodes = accessTree(&s);
        verifyTree(&s);
        QCOMPARE(findNode(nodes, c.imgControle)->name, QStringLiteral("goed"));
        QVERIFY(!findNode(nodes, c.cmdOperand[0]) || !c.cmdOperand[0]->isEnabled());

        // The settings panel, open: its options are there, named.
        c.imgInstellen->click();
        verifyTree(&s);
        nodes = accessTree(&s);
        for (QWidget* w :
             std::initializer_list<QWidget*>{c.opt5, c.opt7, c.opt4, c.chkGeluid, c.cmdInstellen})
            QVERIFY(findNode(nodes, w));
        QCOMPARE(findNode(nodes, c.opt8)->name, QStringLiteral("op maat"));
        QCOMPARE(findNode(nodes, c.opt9)->name, QStringLiteral("meten"));
        c.cmdInstellen->click();
        c.imgMuziek2->click();
        verifyTree(&s);
        QVERIFY(findNode(accessTree(&s), c.optMuziek[6]));
    }

    // Hidden or closed controls act on no input: the series ignores what it does not offer.
    void hiddenControlsDoNothing() {
        StartedGame game;
        frmKwaffels& s = game.main();
        const MainControls c = game.controls();
        const QString title = s.titleText();
        QAccessible::queryAccessibleInterface(c.cmdOperand[0])
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        c.cmdOperand[0]->click();
        QTest::keyClick(&s, '+');
        QVERIFY(c.cmdControle->isHidden());
        c.cmdControle->click();
        QCOMPARE(s.series().exerciseCount(), 0);
        QVERIFY(game.dialogs.shown.isEmpty());
        c.opt7->click();  // in the closed settings panel
        QVERIFY(c.opt5->isChecked());
        c.cmdInstellen->click();
        QCOMPARE(s.titleText(), title);  // no second set-up
    }

    void otherScreens() {
        StartedGame game;
        game.controls().imgHelp->click();
        frmHelp* helpScreen = game.screens.help();
        QVERIFY(helpScreen);
        verifyTree(helpScreen);
        const QList<AccessNode> help = accessTree(helpScreen);
        const AccessNode* roll = findNode(help, control<HelpSurface>(helpScreen, "picEinde"));
        QVERIFY(roll && !roll->name.isEmpty());
        // The rolling text is read as a text.
        QCOMPARE(roll->role, QAccessible::EditableText);
        QAccessibleTextInterface* rollText = roll->iface->textInterface();
        QVERIFY(rollText && rollText->text(0, rollText->characterCount())
                                .contains(QStringLiteral("KWAFFELS"), Qt::CaseInsensitive));
        QVERIFY(!findNode(help, control<HelpSurface>(helpScreen, "picBuffer")));

        frmScores1* scores = game.screens.scoreScreen();
        scores->show();
        verifyTree(scores);
        const QList<AccessNode> top10 = accessTree(scores);
        const AccessNode* list = findNode(top10, control<QListWidget>(scores, "lstScores"));
        QVERIFY(list && list->name == QStringLiteral("De 10 hoogste scores"));
        QCOMPARE(list->iface->childCount(), 10);
        scores->hide();

        game.controls().imgInfo->click();
        QVERIFY(game.screens.info());
        verifyTree(game.screens.info());
        QVERIFY(!findNode(accessTree(game.screens.info()),
                          control<QLabel>(game.screens.info(), "curHand")));

        frmIntro intro;
        intro.show();
        verifyTree(&intro);

        frmEinde farewell(game.services, game.screens.session().playerName());
        farewell.show();
        verifyTree(&farewell);
        QVERIFY(!findNode(accessTree(&farewell), control<QLabel>(&farewell, "imgEinde"))
                     ->name.isEmpty());
        // The farewell is one text, greeting and all, that takes the keyboard.
        auto* words = control<QLabel>(&farewell, "Label1");
        const AccessNode* read = findNode(accessTree(&farewell), words);
        // The name stands in a bidi isolate, so it reads as typed whatever it holds.
        QVERIFY(read &&
                read->name.startsWith(QStringLiteral("Bedankt, \u2068Noor\u2069. Vond je het")));
        QCOMPARE(farewell.focusWidget(), words);
        QVERIFY(!findNode(accessTree(&farewell), control<QLabel>(&farewell, "lblNaam")));
    }
};

QTEST_MAIN(TestAccess)
#include "test_access.moc"
