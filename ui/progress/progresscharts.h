#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "core/history/historyqueries.h"
#include "ui/progress/barchart.h"
#include "ui/progress/timechart.h"

// What the progress screen and the printed report show of the history's figures, worded and
// coloured alike in both; numbers of five digits or more grouped by three, as the skill groups'
// captions write them ("10 000"; GroupThousands).
namespace ProgressCharts {

// The colour of a skill group's bar: green "gaat goed", orange "gaat redelijk", red "nog oefenen".
QColor standingColour(HistoryQueries::Standing standing);

// One bar per skill group: the share right in the last 30 days.
QList<BarChart::Bar> groupBars(const QList<HistoryQueries::GroupFigures>& groups);

// "Optellen en aftrekken: 31 antwoorden in totaal; de laatste 30 dagen 75 % goed"
QString groupLine(const HistoryQueries::GroupFigures& figures);

QList<TimeChart::Period> periods(const QList<HistoryQueries::Period>& periods);
// "Per dag, de laatste 30 dagen" and the like.
QString timeCaption(HistoryQueries::Span span, HistoryQueries::Step step);

// "De verkeerde kant op (5 keer): 45,6 ? ? = 4,56: jij koos x 10, goed is x 0,1"; `chooser`
// as in MistakeFigures::choices.
QString mistakeLine(const HistoryQueries::MistakeFigures& figures,
                    const QString& chooser = QStringLiteral("jij"));
// What "Wat het vaakst misgaat" says without mistakes in the span.
QString noMistakes(HistoryQueries::Span span);

// "Zoveel procent heb je nu waarschijnlijk goed": a share from 0 to 1 as "80 %".
QString percent(double share);

}  // namespace ProgressCharts
