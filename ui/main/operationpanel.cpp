/*
 * Keeps four operation buttons in one frame and reports a click as the symbol of the operation.
 * The position in Operations ties everything together: button i shows, and emits, character i.
 * showSeries fits the frame to the series, dropping the division button where it isn't offered,
 * and operationForKey turns typed text into the same symbols that the clicks emit.
 */
#include "ui/main/operationpanel.h"

#include <QGroupBox>
#include <QPushButton>

#include "core/practice/series.h"
#include "core/screentext/spokentext.h"
#include "core/screentext/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"
#include "ui/main/arrowkeys.h"

using namespace ScreenStyle;

namespace {

// The order matters: the spoken names and positions in the constructor follow it, and showSeries
// takes button 3 to be ":".
const QString Operations = QStringLiteral("+-x:");
// Without ":" the frame is narrower and cuts off its place.
constexpr int NarrowWidth = 185;
// Both widths leave 8 after the last button on show: 200 + 41 + 8 = 249, and without ":" 136 + 41
// + 8 = 185.
constexpr int FullWidth = 249;

}  // namespace

OperationPanel::OperationPanel(QWidget* screen) : QObject(screen) {
    fraBewerking_ =
        frame(screen, QStringLiteral("fraBewerking"), QStringLiteral(" de bewerking"), 16, 128, 249,
              81, arial(14.25, true), Palette::DarkRed, Palette::PanelYellow);
    const int operationX[] = {8, 72, 136, 200};
    const int operationH[] = {42, 42, 40, 40};
    const char* operationNames[] = {"plus", "min", "keer", "gedeeld door"};
    auto* keys = new ArrowKeys(this);
    for (int i = 0; i < 4; ++i) {
        QPushButton* b =
            button(fraBewerking_, QStringLiteral("cmdOperand(%1)").arg(i), Operations.mid(i, 1),
                   operationX[i], 32, 41, operationH[i], arial(27.75), Palette::OperationFace);
        b->setAccessibleName(b->text());
        b->setAccessibleDescription(QString::fromLatin1(operationNames[i]));
        keys->watch(b);
        connect(b, &QPushButton::clicked, this,
                [this, i] { emit operationChosen(Operations.mid(i, 1)); });
        cmdOperand_[i] = b;
    }
    fraBewerking_->setAccessibleName(QStringLiteral("de bewerking"));
    fraBewerking_->hide();
}

void OperationPanel::showSeries(const Series& series) {
    const bool running = series.state() != Series::State::NoSeries;
    fraBewerking_->setVisible(running);
    // Without a series the frame is hidden, so the division button and the width keep their last
    // setting until the next one runs.
    if (running) {
        const bool division = series.offersOperation(QStringLiteral(":"));
        cmdOperand_[3]->setVisible(division);
        // The width is a design measure and has to be scaled here; the height is read back from
        // the frame and must not be scaled again.
        fraBewerking_->resize(UiScale::px(division ? FullWidth : NarrowWidth),
                              fraBewerking_->height());
    }
    fraBewerking_->setEnabled(series.choosing());
    fraBewerking_->setAccessibleName(series.choosing() ? SpokenText::exercise(series) +
                                                             QStringLiteral(". De bewerking")
                                                       : QStringLiteral("de bewerking"));
}

void OperationPanel::focusFirst() { cmdOperand_[0]->setFocus(); }

QWidget* OperationPanel::first() const { return cmdOperand_[0]; }

bool OperationPanel::holds(const QWidget* widget) const {
    return widget && fraBewerking_->isAncestorOf(widget);
}

QList<QWidget*> OperationPanel::focusOrder() const {
    return {cmdOperand_.begin(), cmdOperand_.end()};
}

QString OperationPanel::operationForKey(const QString& text) {
    if (text == QLatin1String("*") || text == QLatin1String("X")) return QStringLiteral("x");
    if (text == QLatin1String("/")) return QStringLiteral(":");
    // The length test keeps out the empty string, which contains() would accept, and longer pieces
    // such as "+-".
    if (text.size() == 1 && Operations.contains(text)) return text;
    return QString();
}
