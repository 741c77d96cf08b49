#include "ui/intro/frmintro.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <future>

#include "core/base/startupmarks.h"
#include "core/screentext/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/pictures.h"
#include "ui/common/screenstyle.h"
#include "ui/common/systemfonts.h"

using namespace ScreenStyle;

namespace {

constexpr int Border = 2;  // the fixed dialog border around the 475 x 342 inner area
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
QPixmap decodedLogo() {
    const qreal ratio = qApp->devicePixelRatio();
    const QSize pixels = logoPixels(ratio);
    LogoLoading& loading = logoLoading();
    QImage image;
    if (loading.image.valid()) {
        image = loading.image.get();
        if (loading.pixels != pixels) image = QImage();
    }
    if (image.isNull()) image = loadImage(logoFile(), pixels, ratio);
    return QPixmap::fromImage(std::move(image));
}

// The splash's fonts. Its texts are fixed and Liberation Sans has every character of them, so no
// other font is ever needed in their place: without font merging Qt does not look for such
// stand-ins, a sort through all the system's fonts for each font on the first screen.
QFont splashFont(double points) {
    QFont font = arial(points, true);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

}  // namespace

frmIntro::frmIntro(QWidget* parent)
    : DesignScreen(QStringLiteral("frmIntro"), Kind::Splash, parent) {
    // No title bar, no system menu, no taskbar entry; so no window icon either.
    setDesignSize(QSize(475 + 2 * Border, 342 + 2 * Border));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &frmIntro::timeUp);
    Timer1->start();

    centreOnScreen();
}

void frmIntro::setVisible(bool visible) {
    if (!visible || shownBefore_) {
        DesignScreen::setVisible(visible);
        return;
    }
    shownBefore_ = true;
    // The window goes to the window manager first, with painting held back; its contents are
    // made while the window is mapped: the texts' fonts, and the logo that may still be
    // decoding on another thread. The first paint shows the whole splash.
    setUpdatesEnabled(false);
    DesignScreen::setVisible(true);
    StartupMarks::mark("splash window shown");
    buildContents();
    setUpdatesEnabled(true);
}

void frmIntro::buildContents() {
    // The first texts of the run: the system's fonts may still be being read.
    SystemFonts::waitUntilRead();
    auto* border = new QFrame(this);
    border->setGeometry(0, 0, width(), height());
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(UiScale::px(Border));

    auto* frameIntro = new QFrame(this);
    place(frameIntro, QStringLiteral("FrameIntro"), Border + 16, Border + 8, 440, 318);
    frameIntro->setFrameStyle(QFrame::Box | QFrame::Sunken);
    setBackground(frameIntro, Palette::WindowGrey);

    QLabel* image = logoWithoutPicture(frameIntro, LogoPlace.x(), LogoPlace.y(), LogoPlace.width(),
                                       LogoPlace.height());
    QLabel* name = label(frameIntro, QStringLiteral("Label1"), QStringLiteral("Kwaffels"), 240, 16,
                         180, 51, splashFont(32.25), Palette::Red, Qt::AlignCenter);
    name->adjustSize();
    QLabel* version = label(frameIntro, QStringLiteral("lblVersion"), QStringLiteral("Versie 1.0"),
                            272, 144, 75, 19, splashFont(12), Palette::Blue, Qt::AlignCenter);
    version->adjustSize();
    label(frameIntro, QStringLiteral("lblIntro2"), QStringLiteral(" "), 48, 200, 297, 17,
          splashFont(9.75), Palette::Blue, Qt::AlignLeft | Qt::AlignTop);
    QLabel* hint = label(
        frameIntro, QStringLiteral("lblIntro3"),
        QStringLiteral(
            "KLIK IN HET VOLGENDE SCHERM IN HET MENU OP DE KNOP \"INFO ZOPRAX\" VOOR MEER UITLEG."),
        24, 232, 337, 41, splashFont(9.75), Palette::Blue, Qt::AlignHCenter | Qt::AlignTop);
    hint->setWordWrap(true);
    label(frameIntro, QStringLiteral("lblDank"),
          QStringLiteral("Met dank aan : All Internet Community - ..."), 56, 280, 281, 25,
          splashFont(9.75), Palette::Red);
    // The logo's picture last: it may still be decoding on another thread (startLoadingLogo).
    image->setPixmap(decodedLogo());

    // Made after the window was shown, so shown now; their children with them.
    border->show();
    frameIntro->show();
}

void frmIntro::startLoadingLogo() {
    const qreal ratio = qApp->devicePixelRatio();
    LogoLoading& loading = logoLoading();
    loading.pixels = logoPixels(ratio);
    loading.image = std::async(std::launch::async, [pixels = loading.pixels, ratio] {
        QImage image = loadImage(logoFile(), pixels, ratio);
        StartupMarks::mark("logo decoded (other thread)");
        return image;
    });
}

void frmIntro::stopTimer() { Timer1->stop(); }

void frmIntro::keyPressEvent(QKeyEvent* event) {
    // The splash reacts to no key, Escape included.
    event->accept();
}

void frmIntro::paintEvent(QPaintEvent* event) {
    DesignScreen::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    StartupMarks::mark("splash painted");
    // Queued, so that whoever waits for it runs once this paint is on the screen.
    QMetaObject::invokeMethod(this, &frmIntro::firstPainted, Qt::QueuedConnection);
}
