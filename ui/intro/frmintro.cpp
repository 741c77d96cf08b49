#include "ui/intro/frmintro.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <future>

#include "core/startupmarks.h"
#include "core/uiscale.h"
#include "ui/common/accessibletree.h"
#include "ui/common/pictures.h"
#include "ui/common/screenstyle.h"
#include "ui/common/uifont.h"

using namespace ScreenStyle;

namespace {

constexpr int Border = 2;  // the fixed dialog border around the 475 x 342 inner area

QFont boldArial(double points) { return uiFont(QStringLiteral("Arial"), points, true); }

const QString LogoFile = QStringLiteral(":/images/logo.gif");
constexpr QRect LogoPlace(8, 16, 217, 145);

// The logo as decoded ahead by startLoadingLogo(), with the device pixels it was decoded for.
struct LogoLoading {
    QSize pixels;
    std::future<QImage> image;
};

LogoLoading& logoLoading() {
    static LogoLoading loading;
    return loading;
}

QSize logoPixels(qreal ratio) { return (QSizeF(UiScale::rect(LogoPlace).size()) * ratio).toSize(); }

// The logo for the splash: the one decoded ahead when it has the size needed, else decoded now.
QPixmap logo() {
    const qreal ratio = qApp->devicePixelRatio();
    const QSize pixels = logoPixels(ratio);
    LogoLoading& loading = logoLoading();
    QImage image;
    if (loading.image.valid()) {
        image = loading.image.get();
        if (loading.pixels != pixels) image = QImage();
    }
    if (image.isNull()) image = loadImage(LogoFile, pixels, ratio);
    return QPixmap::fromImage(std::move(image));
}

}  // namespace

frmIntro::frmIntro(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmIntro"));
    // No title bar, no system menu, no taskbar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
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
    place(imgLogo, QStringLiteral("imgLogo"), LogoPlace.x(), LogoPlace.y(), LogoPlace.width(),
          LogoPlace.height());
    imgLogo->setScaledContents(true);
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

    // The logo last: it may still be decoding on another thread (startLoadingLogo).
    imgLogo->setPixmap(logo());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmIntro::startLoadingLogo() {
    const qreal ratio = qApp->devicePixelRatio();
    LogoLoading& loading = logoLoading();
    loading.pixels = logoPixels(ratio);
    loading.image = std::async(std::launch::async, loadImage, LogoFile, loading.pixels, ratio);
}

void frmIntro::keyPressEvent(QKeyEvent* event) {
    // The splash reacts to no key, Escape included.
    event->accept();
}

void frmIntro::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    StartupMarks::mark("splash painted");
    // Queued, so that whoever waits for it runs once this paint is on the screen.
    QMetaObject::invokeMethod(this, &frmIntro::firstPainted, Qt::QueuedConnection);
}

void frmIntro::closeEvent(QCloseEvent* event) {
    // Only the start-up sequence closes the splash.
    if (canClose_)
        event->accept();
    else
        event->ignore();
}
