#include "ui/farewell/frmeinde.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "core/base/appglobals.h"
#include "core/base/childname.h"
#include "core/scores/session.h"
#include "ui/common/accessibletree.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/palette.h"
#include "ui/common/pictures.h"
#include "ui/common/screenstyle.h"

using namespace ScreenStyle;

namespace {

// Four phrases, each on a line of its own under the greeting. (Padding them with blanks to the
// label's width would leave the wrapping to the font's exact metrics; line breaks do not.)
const QString Farewell = QStringLiteral(
    "Vond je het de moeite waard ?\n"
    "Fijn zo !\n"
    "Bedankt voor je moeite en ...\n"
    "tot een volgende keer !");

constexpr QSize Design(800, 560);
constexpr int ShownMs = 3500;
// With a screen reader listening the greeting and the four phrases are read out before the
// program ends, which takes a good deal longer than a glance.
constexpr int ReadAloudMs = 10000;

}  // namespace

frmEinde::frmEinde(const Services& services, const QString& playerName, QWidget* parent)
    : DesignScreen(QStringLiteral("frmEinde"), Kind::Window, parent) {
    setDesignSize(Design);

    const QFont big = arial(20.25, true);
    QLabel* imgEinde = picture(this, QStringLiteral("imgEinde"), 192, 0, 417, 393);
    imgEinde->setAccessibleName(QStringLiteral("Kwaffel zegt dag"));

    QLabel* thanks = label(this, QStringLiteral("Label2"), QStringLiteral("Bedankt,"), 264, 384,
                           121, 33, big, Palette::DeepBlue);

    auto* lblNaam = new AutoSizeLabel(this);
    place(lblNaam, QStringLiteral("lblNaam"), 392, 384, 106, 32);
    styleLabel(lblNaam, big, Palette::Red, Qt::AlignHCenter | Qt::AlignTop);
    lblNaam->setTextFormat(Qt::PlainText);
    lblNaam->setText(QStringLiteral("vriendje"));

    QLabel* text = label(this, QStringLiteral("Label1"), Farewell, 264, 424, 321, 97,
                         arial(15.75, true), Palette::DeepBlue);
    text->setWordWrap(true);
    // The designed height cuts off the descenders of the last line: give the text what it needs.
    text->resize(text->width(), std::max(text->height(), text->heightForWidth(text->width())));

    auto* Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(QAccessible::isActive() ? ReadAloudMs : ShownMs);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmEinde::timeUp);

    // The load step.
    setWindowTitle(QStringLiteral("  ") + ApplicationTitle + QStringLiteral("."));
    // The name alone in its label; in the sentence it is isolated from the words around it.
    const QString name = ChildName::clean(playerName);
    lblNaam->setText(name.isEmpty() ? DefaultPlayerName : name);
    // The whole farewell is one text that takes the keyboard, so a screen reader reads it as
    // soon as the screen is there; its two parts on the first line are part of that sentence.
    text->setAccessibleName(QStringLiteral("Bedankt, ") + ChildName::shown(lblNaam->text()) +
                            QStringLiteral(". ") + QString(Farewell).replace(u'\n', u' '));
    text->setFocusPolicy(Qt::StrongFocus);
    AccessibleTree::leaveOut(thanks);
    AccessibleTree::leaveOut(lblNaam);
    imgEinde->setPixmap(
        loadPicture(QDir(services.programFolder).filePath(QStringLiteral("Beeld/kwaffel10.gif")),
                    imgEinde->size()));
    Timer1->start();

    gatherDesignArea(Design);
    text->setFocus();
}
