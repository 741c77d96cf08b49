/*
 * Looks up the controls of the main screen once, so that tests can use them as typed members. The
 * constructor takes each one through control(), which stops the program if a name is missing, so a
 * finished MainControls has no null pointers. Three helpers then find a button or option by what
 * it means to the player instead of by its index. The screen keeps ownership, so the pointers hold
 * only as long as its controls exist.
 */
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <array>

#include "support/controls.h"
#include "ui/common/autosizelabel.h"
#include "ui/main/clickableimage.h"
#include "ui/main/pictureondemand.h"

// The controls of the main screen, found by their design names.
struct MainControls {
    // Name and type must both match: a control that changes to an unrelated class is reported as
    // missing until its type is changed here and in its member below.
    explicit MainControls(const QWidget* s)
        : lblOpdracht(control<AutoSizeLabel>(s, "lblOpdracht")),
          lblGetal1(control<AutoSizeLabel>(s, "lblGetal1")),
          lblOperand(control<QLabel>(s, "lblOperand")),
          lblGetal(control<AutoSizeLabel>(s, "lblGetal")),
          lblOpdracht2(control<QLabel>(s, "lblOpdracht2")),
          lblGetal2(control<AutoSizeLabel>(s, "lblGetal2")),
          lblOpdracht3(control<AutoSizeLabel>(s, "lblOpdracht3")),
          fraBewerking(control<QGroupBox>(s, "fraBewerking")),
          fraGetal1(control<QGroupBox>(s, "fraGetal1")),
          fraGetal2(control<QGroupBox>(s, "fraGetal2")),
          fraGetal3(control<QGroupBox>(s, "fraGetal3")),
          cmdStarten(control<QPushButton>(s, "cmdStarten")),
          cmdControle(control<QPushButton>(s, "cmdControle")),
          cmdVolgende(control<QPushButton>(s, "cmdVolgende")),
          cmdOpnieuw(control<QPushButton>(s, "cmdOpnieuw")),
          fraInstellen3(control<QGroupBox>(s, "fraInstellen3")),
          fraInstellen2(control<QGroupBox>(s, "fraInstellen2")),
          fraInstellen(control<QGroupBox>(s, "fraInstellen")),
          opt1(control<QRadioButton>(s, "opt1")),
          opt2(control<QRadioButton>(s, "opt2")),
          opt3(control<QRadioButton>(s, "opt3")),
          opt4(control<QRadioButton>(s, "opt4")),
          opt5(control<QRadioButton>(s, "opt5")),
          opt6(control<QRadioButton>(s, "opt6")),
          opt7(control<QRadioButton>(s, "opt7")),
          opt8(control<QRadioButton>(s, "opt8")),
          opt9(control<QRadioButton>(s, "opt9")),
          chkGeluid(control<QCheckBox>(s, "chkGeluid")),
          cmdInstellen(control<QPushButton>(s, "cmdInstellen")),
          fraMuziek(control<QGroupBox>(s, "fraMuziek")),
          cmdMuziekKeuze(control<QPushButton>(s, "cmdMuziekKeuze")),
          shp1(control<QFrame>(s, "shp1")),
          imgInfo(control<ClickableImage>(s, "imgInfo")),
          imgMuziek(control<ClickableImage>(s, "imgMuziek")),
          imgMuziek2(control<ClickableImage>(s, "imgMuziek2")),
          imgHelp(control<ClickableImage>(s, "imgHelp")),
          imgInstellen(control<ClickableImage>(s, "imgInstellen")),
          imgSluiten(control<ClickableImage>(s, "imgSluiten")),
          lbl1(control<QLabel>(s, "lbl1")),
          lblScore(control<AutoSizeLabel>(s, "lblScore")),
          lbl2(control<QLabel>(s, "lbl2")),
          lblMaxScore(control<QLabel>(s, "lblMaxScore")),
          imgControle(control<QLabel>(s, "imgControle")),
          img01(control<PictureOnDemand>(s, "img01")),
          img02(control<QLabel>(s, "img02")),
          Line1(control<QFrame>(s, "Line1")),
          Line2(control<QFrame>(s, "Line2")),
          imgGoed(control<QLabel>(s, "imgGoed")),
          imgFout(control<QLabel>(s, "imgFout")),
          curHand(control<QLabel>(s, "curHand")),
          tmrTitel(control<QTimer>(s, "tmrTitel")) {
        // The index is part of the name, "cmdOperand(0)" to "cmdOperand(3)", so these are looked
        // up in a loop. The loop bounds here and below must equal the array sizes: a lower bound
        // would leave null pointers at the end.
        for (int i = 0; i < 4; ++i)
            cmdOperand[i] = control<QPushButton>(s, QStringLiteral("cmdOperand(%1)").arg(i));
        for (int i = 0; i < 9; ++i)
            cmdGetal[i] = control<QPushButton>(s, QStringLiteral("cmdGetal(%1)").arg(i));
        for (int i = 0; i < 7; ++i)
            optMuziek[i] = control<QRadioButton>(s, QStringLiteral("optMuziek(%1)").arg(i));
    }

    // The number button with this caption; none for a caption no button has.
    QPushButton* numberButton(const QString& caption) const {
        // Compares the whole caption as shown, so "0,1" does not find "0,01". The caller has to
        // allow for null.
        for (QPushButton* b : cmdGetal)
            if (b->text() == caption) return b;
        return nullptr;
    }
    // The operation button of "+", "-", "x" or ":".
    QPushButton* operationButton(const QString& symbol) const {
        // The place of the sign in the text is the button's index: "+" gives 0 and ":" gives 3.
        // Pass only one of these four signs, since another gives -1, which is no index of the
        // array.
        return cmdOperand[QStringLiteral("+-x:").indexOf(symbol)];
    }
    // The level option 1, 2, 3 or 4 ("op maat").
    QRadioButton* level(int level) const {
        // Levels 1 to 4 are opt5 to opt8, so level(3) is opt7. Any other number gives opt9,
        // without an error.
        return level == 1 ? opt5 : level == 2 ? opt6 : level == 3 ? opt7 : level == 4 ? opt8 : opt9;
    }

    AutoSizeLabel* lblOpdracht;
    AutoSizeLabel* lblGetal1;
    QLabel* lblOperand;
    AutoSizeLabel* lblGetal;
    QLabel* lblOpdracht2;
    AutoSizeLabel* lblGetal2;
    AutoSizeLabel* lblOpdracht3;

    QGroupBox* fraBewerking;
    // Kept in the order of the signs "+-x:", on which operationButton relies.
    std::array<QPushButton*, 4> cmdOperand{};
    QGroupBox* fraGetal1;
    QGroupBox* fraGetal2;
    QGroupBox* fraGetal3;
    // Can be reached by index or, through numberButton, by caption; the lookup by caption does not
    // depend on the order of the buttons.
    std::array<QPushButton*, 9> cmdGetal{};

    QPushButton* cmdStarten;
    QPushButton* cmdControle;
    QPushButton* cmdVolgende;
    QPushButton* cmdOpnieuw;

    QGroupBox* fraInstellen3;
    QGroupBox* fraInstellen2;
    QGroupBox* fraInstellen;
    // opt1 to opt4 have no helper and are used directly; opt5 to opt9 are also what level()
    // returns.
    QRadioButton* opt1;
    QRadioButton* opt2;
    QRadioButton* opt3;
    QRadioButton* opt4;
    QRadioButton* opt5;
    QRadioButton* opt6;
    QRadioButton* opt7;
    QRadioButton* opt8;
    QRadioButton* opt9;
    QCheckBox* chkGeluid;
    QPushButton* cmdInstellen;

    QGroupBox* fraMuziek;
    // Counted from 0 as in the control names, so optMuziek[0] is "optMuziek(0)", unlike the opt
    // members, which start at 1.
    std::array<QRadioButton*, 7> optMuziek{};
    QPushButton* cmdMuziekKeuze;

    // Looked up as a plain QFrame, as are Line1 and Line2, so tests can check place, size and
    // frame style.
    QFrame* shp1;
    ClickableImage* imgInfo;
    ClickableImage* imgMuziek;
    ClickableImage* imgMuziek2;
    ClickableImage* imgHelp;
    ClickableImage* imgInstellen;
    ClickableImage* imgSluiten;

    QLabel* lbl1;
    AutoSizeLabel* lblScore;
    QLabel* lbl2;
    QLabel* lblMaxScore;
    QLabel* imgControle;

    // Has a class of its own, while img02 next to it is a plain QLabel.
    PictureOnDemand* img01;
    QLabel* img02;
    QFrame* Line1;
    QFrame* Line2;
    QLabel* imgGoed;
    QLabel* imgFout;
    QLabel* curHand;
    // Not a widget, but control() searches all QObject children, so a timer with an object name is
    // found in the same way.
    QTimer* tmrTitel;
};
