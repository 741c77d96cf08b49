#include "ui/farewell/frmeinde.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "core/appglobals.h"
#include "core/uiscale.h"
#include "ui/common/accessibletree.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/designarea.h"
#include "ui/common/pictures.h"
#include "ui/common/screenstyle.h"
#include "ui/common/uifont.h"

using namespace ScreenStyle;

namespace {

// Four phrases, each on a line of its own under the greeting. (Padding them with blanks to the
// label's width would leave the wrapping to the font's exact metrics; line breaks do not.)
const QString Farewell = QStringLiteral(
    "Vond je het de moeite waard ?\n"
    "Fijn zo !\n"
    "Bedankt voor je moeite en ...\n"
    "tot een volgende keer !");

constexpr int ShownMs = 3500;
// With a screen reader listening the greeting and the four phrases are read out before the
// program ends, which takes a good deal longer than a glance.
constexpr int ReadAloudMs = 10000;

}  // namespace

frmEinde::frmEinde(const Services& services, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmEinde"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackground(this, QColor(0xE0, 0xE0, 0xE0));
    resize(UiScale::size(800, 560));

    const QColor blue(0x00, 0x00, 0xC0);
    const QFont big = uiFont(QStringLiteral("Arial"), 20.25, true);

    AccessibleTree::install();
    imgEinde = new QLabel(this);
    imgEinde->setAccessibleName(QStringLiteral("Kwaffel zegt dag"));
    place(imgEinde, QStringLiteral("imgEinde"), 192, 0, 417, 393);
    imgEinde->setScaledContents(true);

    Label2 = new QLabel(QStringLiteral("Bedankt,"), this);
    place(Label2, QStringLiteral("Label2"), 264, 384, 121, 33);
    styleLabel(Label2, big, blue);

    lblNaam = new AutoSizeLabel(this);
    place(lblNaam, QStringLiteral("lblNaam"), 392, 384, 106, 32);
    styleLabel(lblNaam, big, QColor(0xFF, 0x00, 0x00), Qt::AlignHCenter | Qt::AlignTop);
    lblNaam->setTextFormat(Qt::PlainText);
    lblNaam->setText(QStringLiteral("vriendje"));

    Label1 = new QLabel(Farewell, this);
    place(Label1, QStringLiteral("Label1"), 264, 424, 321, 97);
    styleLabel(Label1, uiFont(QStringLiteral("Arial"), 15.75, true), blue);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    // The designed height cuts off the descenders of the last line: give the text what it needs.
    Label1->resize(Label1->width(),
                   std::max(Label1->height(), Label1->heightForWidth(Label1->width())));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(QAccessible::isActive() ? ReadAloudMs : ShownMs);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmEinde::timeUp);

    // The load step.
    setWindowTitle(QStringLiteral("  ") + ApplicationTitle + QStringLiteral("."));
    lblNaam->setText(PlayerName.isEmpty() ? DefaultPlayerName : PlayerName);
    // The whole farewell is one text that takes the keyboard, so a screen reader reads it as
    // soon as the screen is there; its two parts on the first line are part of that sentence.
    Label1->setAccessibleName(QStringLiteral("Bedankt, ") + lblNaam->text() + QStringLiteral(". ") +
                              QString(Farewell).replace(u'\n', u' '));
    Label1->setFocusPolicy(Qt::StrongFocus);
    AccessibleTree::leaveOut(Label2);
    AccessibleTree::leaveOut(lblNaam);
    imgEinde->setPixmap(
        loadPicture(QDir(services.programFolder).filePath(QStringLiteral("Beeld/kwaffel10.gif")),
                    imgEinde->size()));
    Timer1->start();

    DesignArea::gather(this, QSize(800, 560));
    Label1->setFocus();
}

void frmEinde::closeEvent(QCloseEvent* event) {
    // Nothing can stop the farewell: the program ends when the timer runs out.
    event->ignore();
}
