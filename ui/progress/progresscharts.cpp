/*
 * Turns the figures of HistoryQueries into words, colours and chart data, without touching a
 * widget or the database. The functions keep no state: what they return depends on their arguments
 * alone. Shares become whole percentages only in the texts.
 */
#include "ui/progress/progresscharts.h"

#include <cmath>

#include "core/base/counted.h"
#include "core/practice/numbertext.h"

namespace ProgressCharts {

namespace {

QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

}  // namespace

QColor standingColour(HistoryQueries::Standing standing) {
    switch (standing) {
        case HistoryQueries::Standing::Good:
            return QColor(0x2E, 0x9E, 0x44);
        case HistoryQueries::Standing::Almost:
            return QColor(0xF0, 0x9A, 0x1A);
        case HistoryQueries::Standing::Practise:
            return QColor(0xD6, 0x3A, 0x2F);
        case HistoryQueries::Standing::NotYet:
            // Leaves the switch for the grey below. Without a default case a compiler can warn
            // when a new Standing has no colour here.
            break;
    }
    return QColor(0xB0, 0xB0, 0xB0);
}

// Rounds to the nearest whole number: 0.754 gives "75 %", and 0.996 gives "100 %" although not
// everything was right.
QString percent(double share) { return QStringLiteral("%1 %").arg(int(std::lround(share * 100))); }

QList<BarChart::Bar> groupBars(const QList<HistoryQueries::GroupFigures>& groups) {
    QList<BarChart::Bar> bars;
    for (const HistoryQueries::GroupFigures& g : groups) {
        BarChart::Bar bar;
        bar.caption = SkillGroups::caption(g.group);
        bar.share = g.recentShare();
        bar.colour = standingColour(g.standing());
        // Without recent answers the figures stay empty instead of reading "0 van de 0 goed"; the
        // note still tells the standing.
        if (g.recentAnswers > 0)
            bar.figures = GroupThousands(
                QStringLiteral("%1 van de %2 goed").arg(g.recentRight).arg(g.recentAnswers));
        bar.note = HistoryQueries::standingText(g.standing());
        bars << bar;
    }
    return bars;
}

QString groupLine(const HistoryQueries::GroupFigures& g) {
    // The count is of all time and the share of the last 30 days: each says which it is.
    const QString answers =
        Counted::of(g.answers, QStringLiteral("antwoord"), QStringLiteral("antwoorden"));
    // A child with 31 old answers and no recent ones gets "31 antwoorden in totaal; de laatste 30
    // dagen niet geoefend", not a percentage that would look like a result.
    const QString recent =
        g.recentAnswers == 0
            ? QStringLiteral("de laatste 30 dagen niet geoefend")
            : QStringLiteral("de laatste 30 dagen %1 goed").arg(percent(g.recentShare()));
    return GroupThousands(capitalised(SkillGroups::caption(g.group)) + QStringLiteral(": ") +
                          answers + QStringLiteral(" in totaal; ") + recent);
}

QList<TimeChart::Period> periods(const QList<HistoryQueries::Period>& list) {
    QList<TimeChart::Period> result;
    result.reserve(list.size());
    // The braces fill the chart's period by position: start, answers, right. The last two are both
    // counts, so mind their order.
    for (const HistoryQueries::Period& p : list) result.append({p.start, p.answers, p.right});
    return result;
}

QString timeCaption(HistoryQueries::Span span, HistoryQueries::Step step) {
    const QString per =
        step == HistoryQueries::Step::Day ? QStringLiteral("Per dag") : QStringLiteral("Per week");
    return per + (span == HistoryQueries::Span::Recent ? QStringLiteral(", de laatste 30 dagen")
                                                       : QStringLiteral(", vanaf het begin"));
}

QString mistakeLine(const HistoryQueries::MistakeFigures& m, const QString& chooser) {
    const QString times =
        m.count == 1 ? QStringLiteral("1 keer") : QStringLiteral("%1 keer").arg(m.count);
    // One arg call fills all three places at once, so a percent sign with a digit in the choices
    // is left alone.
    return GroupThousands(
        QStringLiteral("%1 (%2): %3")
            .arg(capitalised(Mistakes::caption(m.mistake)), times, m.choices(chooser)));
}

QString noMistakes(HistoryQueries::Span span) {
    return span == HistoryQueries::Span::Recent ? QStringLiteral("Geen fouten de laatste 30 dagen.")
                                                : QStringLiteral("Nog geen fouten.");
}

}  // namespace ProgressCharts
