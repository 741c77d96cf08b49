/*
 * Builds nine number buttons in three frames and reports a click as the caption of the button. The
 * index of a button doesn't follow its place on the screen: 0 to 2 are in the left frame, 3 to 5
 * in the right one and 6 to 8 in the middle one. Both showSeries and focusOrder count on that
 * numbering, so they must change along with the table in the constructor.
 */
#include "ui/main/numberpanel.h"

#include <QGroupBox>
#include <QPushButton>

#include "core/practice/series.h"
#include "core/screentext/spokentext.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"
#include "ui/main/arrowkeys.h"

using namespace ScreenStyle;

namespace {

const QString FirstFrameName = QStringLiteral("het getal: 1, 10 of 100");

}  // namespace

NumberPanel::NumberPanel(QWidget* screen) : QObject(screen) {
    const QFont caption = arial(14.25, true);
    // Neighbouring frames overlap by 1, so their borders coincide: the first ends at 16 + 105 =
    // 121 and the second starts at 120.
    const auto newFrame = [&](const char* name, const QString& title, int x, int w) {
        return frame(screen, QString::fromLatin1(name), title, x, 208, w, 193, caption,
                     Palette::DarkRed, Palette::PanelYellow);
    };
    fraGetal_ = {newFrame("fraGetal1", QStringLiteral(" het getal"), 16, 105),
                 newFrame("fraGetal2", QString(), 120, 137),
                 newFrame("fraGetal3", QString(), 256, 121)};
    struct NumberButton {
        int frame;
        const char* caption;
        int y;
        int width;
    };
    const NumberButton numbers[9] = {
        {0, "1", 24, 81},     {0, "10", 80, 81},     {0, "100", 136, 81},
        {2, "0,1", 24, 97},   {2, "0,01", 80, 97},   {2, "0,001", 136, 97},
        {1, "1000", 24, 113}, {1, "10000", 80, 113}, {1, "100000", 136, 113},
    };
    auto* keys = new ArrowKeys(this);
    for (int i = 0; i < 9; ++i) {
        QPushButton* b = button(fraGetal_[numbers[i].frame], QStringLiteral("cmdGetal(%1)").arg(i),
                                QString::fromLatin1(numbers[i].caption), 8, numbers[i].y,
                                numbers[i].width, 42, arial(21.75), Palette::NumberFace);
        keys->watch(b);
        // The caption itself is the value sent, decimal comma included: the fourth button emits
        // "0,1". Changing a caption therefore changes what receivers get.
        connect(b, &QPushButton::clicked, this, [this, b] { emit numberChosen(b->text()); });
        cmdGetal_[i] = b;
    }
    fraGetal_[0]->setAccessibleName(FirstFrameName);
    fraGetal_[1]->setAccessibleName(QStringLiteral("het getal: 1000, 10000 of 100000"));
    fraGetal_[2]->setAccessibleName(QStringLiteral("het getal: 0,1, 0,01 of 0,001"));
    for (QGroupBox* f : fraGetal_) f->hide();
}

void NumberPanel::showSeries(const Series& series) {
    const bool running = series.state() != Series::State::NoSeries;
    // A frame is on show when the level offers its numbers; the first one always is.
    for (int f = 0; f < 3; ++f) {
        // One number stands for its whole frame: button 0 ("1") for the left, 6 ("1000") for the
        // middle and 3 ("0,1") for the right.
        const QString first = cmdGetal_[f == 0 ? 0 : f == 1 ? 6 : 3]->text();
        fraGetal_[f]->setVisible(running && series.offersNumber(first));
    }
    // Outside choosing, the frames can stay in view but their buttons take no clicks.
    for (QGroupBox* f : fraGetal_) f->setEnabled(series.choosing());
    // mid(1) drops the small "h", so the sum is followed by ". Het getal: 1, 10 of 100".
    fraGetal_[0]->setAccessibleName(series.choosing()
                                        ? SpokenText::exercise(series) + QStringLiteral(". H") +
                                              FirstFrameName.mid(1)
                                        : FirstFrameName);
}

QWidget* NumberPanel::first() const { return cmdGetal_[0]; }

bool NumberPanel::holds(const QWidget* widget) const {
    for (const QGroupBox* f : fraGetal_)
        if (widget && f->isAncestorOf(widget)) return true;
    return false;
}

QList<QWidget*> NumberPanel::focusOrder() const {
    QList<QWidget*> order;
    // The middle frame's buttons, 6 to 8, come before the right frame's, 3 to 5.
    for (int i : {0, 1, 2, 6, 7, 8, 3, 4, 5}) order.append(cmdGetal_[i]);
    return order;
}
