/*
 * Shows the sum as a row of separate labels, filled from a Series that holds all the state.
 * showSeries() sets visibility and texts; when a number label changes size, its resized signal
 * runs layOut(), which shifts the parts to its right. Nothing calls layOut() directly, so a new
 * label of varying width must be connected too.
 */
#include "ui/main/exerciseline.h"

#include <algorithm>

#include "core/practice/series.h"
#include "core/screentext/uiscale.h"
#include "ui/common/accessibletree.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"

using namespace ScreenStyle;

ExerciseLine::ExerciseLine(QWidget* screen) : QObject(screen) {
    const QFont heading = arial(15.75, true, true);
    const QFont sum = arial(18, true);
    lblOpdracht_ = autoLabel(screen, QStringLiteral("lblOpdracht"),
                             QStringLiteral("Maak de som juist door de vraagtekens te vervangen."),
                             16, 8, 544, 24, heading, Palette::Navy);
    lblGetal1_ = autoLabel(screen, QStringLiteral("lblGetal1"), QString(), 16, 48, 91, 29, sum,
                           Palette::DarkRed);
    lblOperand_ = label(screen, QStringLiteral("lblOperand"), QStringLiteral("?"), 120, 48, 15, 29,
                        sum, Palette::Navy, Qt::AlignRight | Qt::AlignTop);
    lblGetal_ = autoLabel(screen, QStringLiteral("lblGetal"), QString(), 144, 48, 78, 29, sum,
                          Palette::Navy);
    lblOpdracht2_ = label(screen, QStringLiteral("lblOpdracht2"), QStringLiteral("="), 232, 48, 15,
                          29, sum, Palette::DarkRed, Qt::AlignRight | Qt::AlignTop);
    lblGetal2_ = autoLabel(screen, QStringLiteral("lblGetal2"), QString(), 256, 48, 124, 29, sum,
                           Palette::DarkRed);
    lblOpdracht3_ = autoLabel(screen, QStringLiteral("lblOpdracht3"),
                              QStringLiteral("Klik op wat er nodig is :"), 16, 88, 234, 24, heading,
                              Palette::Navy);
    // The casts give the braced list one element type; with mixed pointer types it would not
    // compile.
    for (QLabel* label : {static_cast<QLabel*>(lblOpdracht_), static_cast<QLabel*>(lblGetal1_),
                          lblOperand_, static_cast<QLabel*>(lblGetal_), lblOpdracht2_,
                          static_cast<QLabel*>(lblGetal2_), static_cast<QLabel*>(lblOpdracht3_)})
        label->hide();
    // Only the labels that hold numbers are followed; the sign and the "=" are built with boxes of
    // fixed design width.
    for (AutoSizeLabel* label : {lblGetal1_, lblGetal_, lblGetal2_})
        connect(label, &AutoSizeLabel::resized, this, &ExerciseLine::layOut);

    // lblGetal1 reads the whole sum (set with every change of the series); its four neighbours
    // are parts of that sentence.
    for (QWidget* part :
         std::initializer_list<QWidget*>{lblOperand_, lblGetal_, lblOpdracht2_, lblGetal2_})
        AccessibleTree::leaveOut(part);
}

void ExerciseLine::showSeries(const Series& series) {
    // An ended series still counts as running here, so the last sum stays in view until the state
    // is NoSeries.
    const bool running = series.state() != Series::State::NoSeries;
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblOpdracht_, lblOpdracht2_, lblOpdracht3_, lblGetal_,
                                         lblGetal1_, lblGetal2_, lblOperand_})
        w->setVisible(running);
    const Exercise& e = series.exercise();
    lblGetal1_->setText(running ? e.firstText() : QString());
    lblGetal2_->setText(running ? e.resultText() : QString());
    lblGetal_->setText(running ? series.chosenNumber() : QString());
    // Without a series the sign keeps its last text, unseen because its label is hidden.
    if (running) lblOperand_->setText(series.chosenOperation());
    // Read as one sentence by assistive technology; the four parts after it are left out.
    lblGetal1_->setAccessibleName(series.exerciseLine());
}

// Works strictly from left to right, as each step reads the right edge its neighbour has just been
// given. At scale 1, a first number 91 wide ends at 107, and 111 is below 120, so the sign stays
// at 120. At 130 wide it ends at 146: the sign goes to 150, the chosen number to 174 and, if that
// is 78 wide, "=" to 262 and the result to 286. Because max() takes the design place as the lower
// bound, the parts move back when the numbers shrink.
void ExerciseLine::layOut() {
    const auto right = [](const QWidget* w) { return w->x() + w->width(); };
    const auto px = UiScale::px;
    lblOperand_->move(std::max(px(120), right(lblGetal1_) + px(4)), lblOperand_->y());
    lblGetal_->move(std::max(px(144), right(lblOperand_) + px(9)), lblGetal_->y());
    lblOpdracht2_->move(std::max(px(232), right(lblGetal_) + px(10)), lblOpdracht2_->y());
    lblGetal2_->move(std::max(px(256), right(lblOpdracht2_) + px(9)), lblGetal2_->y());
}
