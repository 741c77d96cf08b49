/*
 * Offers at most one of four buttons, chosen by the state of the series, and passes clicks on as
 * signals without touching the series. Both showSeries and offered hold the link from state to
 * button, so a change to one needs the same change in the other. Call showSeries before
 * focusOffered, because a disabled button doesn't take the focus.
 */
#include "ui/main/seriesbuttons.h"

#include <QPushButton>

#include "core/screentext/spokentext.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"

using namespace ScreenStyle;

SeriesButtons::SeriesButtons(QWidget* screen) : QObject(screen) {
    const QFont action = arial(18, true);
    // The buttons share one spot and overlap: "Juist ?" runs from 408 to 457, while "Starten"
    // begins at 440. That works because only one shows at a time.
    cmdStarten_ = button(screen, QStringLiteral("cmdStarten"), QStringLiteral("Starten"), 112, 440,
                         113, 49, action, Palette::YellowFace);
    cmdControle_ = button(screen, QStringLiteral("cmdControle"), QStringLiteral("Juist ?"), 112,
                          408, 113, 49, action, Palette::YellowFace);
    cmdVolgende_ = button(screen, QStringLiteral("cmdVolgende"), QStringLiteral("Volgende"), 104,
                          408, 129, 49, action, Palette::GreenFace);
    cmdOpnieuw_ = button(screen, QStringLiteral("cmdOpnieuw"), QStringLiteral("Nog eens"), 104, 440,
                         129, 49, action, Palette::GreenFace);
    for (QPushButton* b : {cmdControle_, cmdVolgende_, cmdOpnieuw_}) b->hide();
    connect(cmdStarten_, &QPushButton::clicked, this, &SeriesButtons::startClicked);
    connect(cmdControle_, &QPushButton::clicked, this, &SeriesButtons::judgeClicked);
    connect(cmdVolgende_, &QPushButton::clicked, this, &SeriesButtons::nextClicked);
    connect(cmdOpnieuw_, &QPushButton::clicked, this, &SeriesButtons::againClicked);
}

void SeriesButtons::showSeries(const Series& series) {
    const Series::State state = series.state();
    const auto offer = [](QPushButton* b, bool on) {
        b->setVisible(on);
        b->setEnabled(on);
    };
    offer(cmdStarten_, state == Series::State::NoSeries);
    offer(cmdControle_, state == Series::State::ChoiceMade);
    offer(cmdVolgende_, state == Series::State::Judged);
    offer(cmdOpnieuw_, state == Series::State::Ended);
    // Cleared in the other states, so the button doesn't keep the description of an earlier sum.
    cmdControle_->setAccessibleDescription(
        state == Series::State::ChoiceMade ? SpokenText::sum(series) : QString());
}

QWidget* SeriesButtons::offered(Series::State state) const {
    switch (state) {
        case Series::State::NoSeries:
            return cmdStarten_;
        case Series::State::ChoiceMade:
            return cmdControle_;
        case Series::State::Judged:
            return cmdVolgende_;
        case Series::State::Ended:
            return cmdOpnieuw_;
        // The child still has to pick a number or operation in this state, so no button is offered
        // and focusOffered leaves the focus where it is.
        case Series::State::AwaitingChoice:
            break;
    }
    return nullptr;
}

void SeriesButtons::focusOffered(Series::State state) {
    if (QWidget* button = offered(state)) button->setFocus();
}

QList<QWidget*> SeriesButtons::focusOrder() const {
    // All four are listed, hidden ones included, so the order doesn't depend on the state.
    return {cmdStarten_, cmdControle_, cmdVolgende_, cmdOpnieuw_};
}
