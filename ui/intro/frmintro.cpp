#include "ui/intro/frmintro.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "core/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"

using namespace ScreenStyle;

namespace {

constexpr int Border = 2;  // the fixed dialog border around the 475 x 342 inner area

}  // namespace

frmIntro::frmIntro(QWidget* parent)
    : DesignScreen(QStringLiteral("frmIntro"), Kind::Splash, parent) {
    // No title bar, no system menu, no taskbar entry.
    setWindowIcon(QIcon(QStringLiteral(":/images/mascot-32.png")));
    setDesignSize(QSize(475 + 2 * Border, 342 + 2 * Border));

    auto* border = new QFrame(this);
    border->setGeometry(0, 0, width(), height());
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(UiScale::px(Border));

    auto* frameIntro = new QFrame(this);
    place(frameIntro, QStringLiteral("FrameIntro"), Border + 16, Border + 8, 440, 318);
    frameIntro->setFrameStyle(QFrame::Box | QFrame::Sunken);
    setBackground(frameIntro, Palette::WindowGrey);

    logo(frameIntro, 8, 16, 217, 145);
    QLabel* name = label(frameIntro, QStringLiteral("Label1"), QStringLiteral("Kwaffels"), 240, 16,
                         180, 51, arial(32.25, true), Palette::Red, Qt::AlignCenter);
    name->adjustSize();
    QLabel* version = label(frameIntro, QStringLiteral("lblVersion"), QStringLiteral("Versie 1.0"),
                            272, 144, 75, 19, arial(12, true), Palette::Blue, Qt::AlignCenter);
    version->adjustSize();
    label(frameIntro, QStringLiteral("lblIntro2"), QStringLiteral(" "), 48, 200, 297, 17,
          arial(9.75, true), Palette::Blue, Qt::AlignLeft | Qt::AlignTop);
    QLabel* hint = label(
        frameIntro, QStringLiteral("lblIntro3"),
        QStringLiteral(
            "KLIK IN HET VOLGENDE SCHERM IN HET MENU OP DE KNOP \"INFO ZOPRAX\" VOOR MEER UITLEG."),
        24, 232, 337, 41, arial(9.75, true), Palette::Blue, Qt::AlignHCenter | Qt::AlignTop);
    hint->setWordWrap(true);
    label(frameIntro, QStringLiteral("lblDank"),
          QStringLiteral("Met dank aan : All Internet Community - ..."), 56, 280, 281, 25,
          arial(9.75, true), Palette::Red);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &frmIntro::timeUp);
    Timer1->start();

    centreOnScreen();
}

void frmIntro::stopTimer() { Timer1->stop(); }

void frmIntro::keyPressEvent(QKeyEvent* event) {
    // The splash reacts to no key, Escape included.
    event->accept();
}
