/*
 * Puts seven clickable pictures on a yellow tile and reports their use as signals of its own. One
 * table in the constructor drives the creation, placing, texts and connections. The music icon
 * takes a different route: it is checkable and is reported through its toggled signal, so
 * setMusicOn has to silence it when the state is set from code.
 */
#include "ui/main/iconbar.h"

#include <QFrame>
#include <QSignalBlocker>

#include "ui/common/accessibletree.h"
#include "ui/common/palette.h"
#include "ui/common/pictures.h"
#include "ui/common/screenstyle.h"
#include "ui/main/clickableimage.h"

using namespace ScreenStyle;

IconBar::IconBar(QWidget* screen) : QObject(screen) {
    shp1_ = new QFrame(screen);
    place(shp1_, QStringLiteral("shp1"), 16, 496, 345, 57);
    shp1_->setStyleSheet(
        QStringLiteral("QFrame#shp1 { background-color: %1; border: %2 solid black; }")
            .arg(Palette::PanelYellow.name(), pixels(1)));
    shp1_->setAttribute(Qt::WA_TransparentForMouseEvents);  // a drawn shape, not a control
    AccessibleTree::leaveOut(shp1_);

    // field is the address of the member to fill, so the loop can store each new image in its own
    // pointer.
    struct Icon {
        ClickableImage** field;
        const char* name;
        int x;
        const char* picture;
        const char* tip;
        const char* spoken;
        void (IconBar::*clicked)();
    };
    // The icons lie 48 apart and are 42 wide, which leaves a gap of 6: 24, 72, 120 and so on up to
    // 312.
    const Icon icons[] = {
        {&imgInfo_, "imgInfo", 24, "icon-info.png", "Over ZOPRAX", "Informatie over de maker",
         &IconBar::infoClicked},
        {&imgMuziek_, "imgMuziek", 72, "icon-muziek.png", "MUZIEK : aan / uit", "Muziek aan of uit",
         nullptr},
        {&imgMuziek2_, "imgMuziek2", 120, "icon-muziek.png", "ACHTERGRONDMUZIEK : maak je keuze",
         "Kies een deuntje", &IconBar::tunesClicked},
        {&imgHelp_, "imgHelp", 168, "icon-help.png", "HELP : Uitleg", "Uitleg",
         &IconBar::helpClicked},
        {&imgInstellen_, "imgInstellen", 216, "icon-instellen.png", "INSTELLINGEN", "Instellingen",
         &IconBar::settingsClicked},
        {&imgVoortgang_, "imgVoortgang", 264, "icon-voortgang.png", "VOORTGANG: hoe gaat het?",
         "Voortgang", &IconBar::progressClicked},
        {&imgSluiten_, "imgSluiten", 312, "icon-sluiten.png", "AFSLUITEN", "Stoppen",
         &IconBar::exitClicked},
    };
    for (const Icon& icon : icons) {
        auto* image = new ClickableImage(screen);
        place(image, QString::fromLatin1(icon.name), icon.x, 504, 42, 42);
        image->setPixmap(
            loadPicture(QStringLiteral(":/images/") + QLatin1String(icon.picture), image->size()));
        image->setToolTip(QString::fromUtf8(icon.tip));
        image->setAccessibleName(QString::fromUtf8(icon.spoken));
        // The music icon has no entry here: its toggled signal is connected below, and connecting
        // its click as well would report one click twice.
        if (icon.clicked) connect(image, &ClickableImage::clicked, this, icon.clicked);
        *icon.field = image;
    }
    // A switch, so a screen reader says whether the music is on. A click switches it, and so
    // does a screen reader's own toggle, which clicks nothing.
    imgMuziek_->setCheckable(true);
    connect(imgMuziek_, &ClickableImage::toggled, this, &IconBar::musicClicked);
}

void IconBar::setTunesEnabled(bool on) { imgMuziek2_->setEnabled(on); }

void IconBar::focusTunes() { imgMuziek2_->setFocus(); }

void IconBar::focusSettings() { imgInstellen_->setFocus(); }

void IconBar::setMusicOn(bool on) {
    // setChecked emits toggled when the state changes, which would go out as musicClicked as if
    // the user had switched the music. The blocker lasts until the end of the function.
    const QSignalBlocker quiet(imgMuziek_);
    imgMuziek_->setChecked(on);
}

QList<QWidget*> IconBar::focusOrder() const {
    return {imgInfo_, imgMuziek_, imgMuziek2_, imgHelp_, imgInstellen_, imgVoortgang_, imgSluiten_};
}
