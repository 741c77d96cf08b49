#include "ui/common/designscreen.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "core/screentext/uiscale.h"
#include "ui/common/accessibletree.h"
#include "ui/common/designarea.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"

namespace {

Qt::WindowFlags flagsFor(DesignScreen::Kind kind) {
    switch (kind) {
        case DesignScreen::Kind::Tool:
            return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        case DesignScreen::Kind::Splash:
            return Qt::SplashScreen | Qt::FramelessWindowHint;
        case DesignScreen::Kind::Window:
            break;
    }
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

}  // namespace

DesignScreen::DesignScreen(const QString& name, Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setObjectName(name);
    setWindowFlags(flagsFor(kind));
    ScreenStyle::setBackground(this, Palette::WindowGrey);
    AccessibleTree::install();
}

void DesignScreen::setDesignSize(const QSize& design) {
    QSize size = UiScale::size(design.width(), design.height());
    if (kind_ != Kind::Window) {
        setFixedSize(size);
        return;
    }
    // A window asks no more than the screen has: some window managers keep a maximised window
    // at the size it asked for, and what lies beyond the screen's edge cannot be reached. The
    // drawn area is centred in what the window gets.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

void DesignScreen::centreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void DesignScreen::gatherDesignArea(const QSize& design) { DesignArea::gather(this, design); }

void DesignScreen::closeForGood() {
    closingForGood_ = true;
    close();
}

void DesignScreen::closeAsked(QCloseEvent*) {}

void DesignScreen::closeEvent(QCloseEvent* event) {
    if (closingForGood_) {
        event->accept();
        return;
    }
    event->ignore();
    closeAsked(event);
}
