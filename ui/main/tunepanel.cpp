#include "ui/main/tunepanel.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"
#include "ui/common/uifont.h"

using namespace ScreenStyle;

TunePanel::TunePanel(QWidget* screen) : QObject(screen) {
    fraMuziek_ = frame(screen, QStringLiteral("fraMuziek"), QStringLiteral(" Kies de muziek :"), 16,
                       256, 153, 233, arial(12, true), Palette::Navy, Palette::PanelYellow);
    // The options by their index in the design, with the number of the tune each one plays
    // (its Tag), top to bottom.
    struct Tune {
        int index;
        const char* caption;
        int tune;
        int y;
    };
    const Tune tunes[] = {
        {0, "even dansen ?", 5, 24},   {1, "Iers deuntje 1", 1, 48}, {2, "kleine symfonie", 2, 72},
        {3, "Iers deuntje 2", 7, 96},  {4, "piano-muziek", 4, 120},  {6, "regendansje", 6, 144},
        {5, "Iers deuntje 3", 3, 168},
    };
    // The substitute font runs a little wider than the original, so every option gets the
    // frame's full inner width instead of its design width.
    const QFont font = uiFont(QStringLiteral("MS Sans Serif"), 12);
    for (const Tune& tune : tunes) {
        QRadioButton* choice =
            option(fraMuziek_, QStringLiteral("optMuziek(%1)").arg(tune.index),
                   QString::fromUtf8(tune.caption), 8, tune.y, 141, 23, font, Qt::black);
        choice->setProperty("Tag", tune.tune);
        connect(choice, &QRadioButton::clicked, this, [this, choice, number = tune.tune] {
            choice->setChecked(true);
            emit tuneChosen(number);
        });
        optMuziek_[tune.index] = choice;
    }
    cmdMuziekKeuze_ = button(fraMuziek_, QStringLiteral("cmdMuziekKeuze"), QStringLiteral("O.K."),
                             48, 200, 57, 25, font);
    connect(cmdMuziekKeuze_, &QPushButton::clicked, this, &TunePanel::okClicked);
    fraMuziek_->setAccessibleName(QStringLiteral("Kies de muziek"));
    fraMuziek_->hide();
    fraMuziek_->setEnabled(false);
}

bool TunePanel::isOpen() const { return !fraMuziek_->isHidden(); }

void TunePanel::open(int chosenTune) {
    fraMuziek_->setEnabled(true);
    fraMuziek_->show();
    fraMuziek_->raise();
    QRadioButton* focus = optMuziek_[0];
    for (QRadioButton* tune : optMuziek_) {
        if (tune->property("Tag").toInt() != chosenTune) continue;
        // Selected as well, so a screen reader says which tune is the chosen one.
        tune->setChecked(true);
        focus = tune;
    }
    focus->setFocus();
}

bool TunePanel::close() {
    if (!isOpen()) return false;
    fraMuziek_->hide();
    fraMuziek_->setEnabled(false);
    return true;
}

QList<QWidget*> TunePanel::focusOrder() const {
    QList<QWidget*> order;
    for (int i : {0, 1, 2, 3, 4, 6, 5}) order.append(optMuziek_[i]);
    order.append(cmdMuziekKeuze_);
    return order;
}
