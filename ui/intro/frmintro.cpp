#include "ui/intro/frmintro.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "ui/common/screenstyle.h"
#include "ui/common/accessibletree.h"
#include "ui/common/pictures.h"
#include "ui/common/uifont.h"
#include "core/uiscale.h"

using namespace ScreenStyle;

namespace {

constexpr int Border = 2;  // the fixed dialog border around the 475 x 342 inner area

QFont boldArial(double points) { return uiFont(QStringLiteral("Arial"), points, true); }

}  // namespace

frmIntro::frmIntro(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmIntro"));
    // No title bar, no system menu, no taskbar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QStringLiteral(":/images/mascot-32.png")));
    setFixedSize(UiScale::size(475 + 2 * Border, 342 + 2 * Border));
    setBackground(this, QColor(0xE0, 0xE0, 0xE0));

    auto* border = new QFrame(this);
    border->setGeometry(0, 0, width(), height());
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(UiScale::px(Border));

    FrameIntro = new QFrame(this);
    place(FrameIntro, QStringLiteral("FrameIntro"), Border + 16, Border + 8, 440, 318);
    FrameIntro->setFrameStyle(QFrame::Box | QFrame::Sunken);
    setBackground(FrameIntro, QColor(0xE0, 0xE0, 0xE0));

    AccessibleTree::install();
    imgLogo = new QLabel(FrameIntro);
    place(imgLogo, QStringLiteral("imgLogo"), 8, 16, 217, 145);
    imgLogo->setScaledContents(true);
    imgLogo->setPixmap(loadPicture(QStringLiteral(":/images/logo.gif"), imgLogo->size()));
    imgLogo->setAccessibleName(QStringLiteral("Het teken van ZOPRAX"));

    const QColor red(0xFF, 0x00, 0x00);
    const QColor blue(0x00, 0x00, 0xFF);
    Label1 = label(FrameIntro, QStringLiteral("Label1"), QStringLiteral("Kwaffels"), 240, 16, 180,
                   51, boldArial(32.25), red, Qt::AlignCenter);
    Label1->adjustSize();
    lblVersion = label(FrameIntro, QStringLiteral("lblVersion"), QStringLiteral("Versie 1.0"), 272,
                       144, 75, 19, boldArial(12), blue, Qt::AlignCenter);
    lblVersion->adjustSize();
    lblIntro2 = label(FrameIntro, QStringLiteral("lblIntro2"), QStringLiteral(" "), 48, 200, 297,
                      17, boldArial(9.75), blue, Qt::AlignLeft | Qt::AlignTop);
    lblIntro3 = label(
        FrameIntro, QStringLiteral("lblIntro3"),
        QStringLiteral(
            "KLIK IN HET VOLGENDE SCHERM IN HET MENU OP DE KNOP \"INFO ZOPRAX\" VOOR MEER UITLEG."),
        24, 232, 337, 41, boldArial(9.75), blue, Qt::AlignHCenter | Qt::AlignTop);
    lblIntro3->setWordWrap(true);
    lblDank = label(FrameIntro, QStringLiteral("lblDank"),
                    QStringLiteral("Met dank aan : All Internet Community - ..."), 56, 280, 281, 25,
                    boldArial(9.75), red);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmIntro::keyPressEvent(QKeyEvent* event) {
    // The splash reacts to no key, Escape included.
    event->accept();
}

void frmIntro::closeEvent(QCloseEvent* event) {
    // Only the start-up sequence closes the splash.
    if (canClose_)
        event->accept();
    else
        event->ignore();
}
