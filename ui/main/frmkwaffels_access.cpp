// What assistive technology reads on the main screen: names of the icons, pictures and panels,
// the captions of the score, and the exercise line as one sentence.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/main/frmkwaffels.h"
#include "ui/common/accessibletree.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/clickableimage.h"

void frmKwaffels::nameControls() {
    AccessibleTree::install();
    // The scrolling title is no name to read out.
    setAccessibleName(QStringLiteral("Kwaffels"));

    imgInfo->setAccessibleName(QStringLiteral("Informatie over de maker"));
    imgMuziek->setAccessibleName(QStringLiteral("Muziek aan of uit"));
    imgMuziek2->setAccessibleName(QStringLiteral("Kies een deuntje"));
    imgHelp->setAccessibleName(QStringLiteral("Uitleg"));
    imgInstellen->setAccessibleName(QStringLiteral("Instellingen"));
    imgSluiten->setAccessibleName(QStringLiteral("Stoppen"));

    img01->setAccessibleName(QStringLiteral("Welkom bij Kwaffels"));
    img02->setAccessibleName(QStringLiteral("Kwaffel rekent mee"));
    imgControle->setAccessibleName(QStringLiteral("goed"));

    fraBewerking->setAccessibleName(QStringLiteral("de bewerking"));
    fraGetal1->setAccessibleName(QStringLiteral("het getal: 1, 10 of 100"));
    fraGetal2->setAccessibleName(QStringLiteral("het getal: 1000, 10000 of 100000"));
    fraGetal3->setAccessibleName(QStringLiteral("het getal: 0,1, 0,01 of 0,001"));
    const char* operationNames[] = {"plus", "min", "maal", "gedeeld door"};
    for (int i = 0; i < 4; ++i) {
        cmdOperand[i]->setAccessibleName(cmdOperand[i]->text());
        cmdOperand[i]->setAccessibleDescription(QString::fromLatin1(operationNames[i]));
    }
    fraMuziek->setAccessibleName(QStringLiteral("Kies de muziek"));

    // The score and the count are read with their captions.
    lbl1->setBuddy(lblScore);
    lbl2->setBuddy(lblMaxScore);

    // lblGetal1 reads the whole sum (set with every change of the series); its four
    // neighbours are parts of that sentence.
    for (QWidget* part :
         std::initializer_list<QWidget*>{lblOperand, lblGetal, lblOpdracht2, lblGetal2})
        AccessibleTree::leaveOut(part);
    // Drawn lines and the tile under the icons are no controls.
    for (QWidget* drawn : std::initializer_list<QWidget*>{Line1, Line2, shp1})
        AccessibleTree::leaveOut(drawn);
}
