// The music icons, the tune panel and the sound effects of the main screen.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/main/frmkwaffels.h"
#include "core/audioout.h"
#include "ui/common/clickableimage.h"
#include "ui/main/frmmuziek.h"
#include "ui/main/muziek.h"

// Runs the tune panel and the music icons, and plays the sound effects. A tune is chosen in two
// steps: a click on an option writes its tag into the music holder's text field, and closing the
// panel starts what that field names. The tune icon is disabled while the panel is open and
// enabled again on closing. Without a music holder the panel still opens and closes, but no music
// follows.
void frmKwaffels::connectMusicHandlers() {
    connect(imgMuziek, &ClickableImage::clicked, this, &frmKwaffels::imgMuziek_Click);
    connect(imgMuziek2, &ClickableImage::clicked, this, &frmKwaffels::imgMuziek2_Click);
    for (int i = 0; i < static_cast<int>(optMuziek.size()); ++i)
        connect(optMuziek[i], &QRadioButton::clicked, this, [this, i] { optMuziek_Click(i); });
    connect(cmdMuziekKeuze, &QPushButton::clicked, this, &frmKwaffels::cmdMuziekKeuze_Click);
}

void frmKwaffels::PlayEffect(const QByteArray& image) {
    // Silent when the box is unticked or no effects service was supplied.
    if (chkGeluid->isChecked() && services_.effects) services_.effects->playSync(image);
}

void frmKwaffels::imgMuziek_Click() {
    if (musicHolder_) Muziek::ToggleMusic(*musicHolder_);
}

void frmKwaffels::imgMuziek2_Click() {
    imgMuziek2->setEnabled(false);
    fraMuziek->setEnabled(true);
    fraMuziek->show();
    fraMuziek->raise();
    // With no tune checked yet, the focus goes to the first one. The panel was enabled and shown
    // before this, since a disabled button cannot take the focus.
    QRadioButton* focus = optMuziek[0];
    for (QRadioButton* tune : optMuziek)
        if (tune->isChecked()) focus = tune;
    focus->setFocus();
}

void frmKwaffels::optMuziek_Click(int index) {
    // Only the choice is kept here; it is heard once "O.K." is pressed.
    optMuziek[index]->setChecked(true);
    if (musicHolder_)
        musicHolder_->txtMuziek->setText(optMuziek[index]->property("Tag").toString());
}

void frmKwaffels::cmdMuziekKeuze_Click() {
    // Escape and "O.K." both lead here; a call with the panel already closed must not start the
    // tune again or move the focus.
    if (fraMuziek->isHidden()) return;
    fraMuziek->hide();
    fraMuziek->setEnabled(false);
    imgMuziek2->setEnabled(true);
    imgMuziek2->setFocus();
    if (musicHolder_) Muziek::PlayChosenTune(*musicHolder_);
}
