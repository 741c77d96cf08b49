#pragma once

#include <QString>
#include <QStringList>

struct Exercise;
struct PlaceValueChart;

// The words of a place-value chart. Every sentence says what the chart shows of this sum, and
// the line about the child's choice speaks of value (what is added, taken away or how far the
// digits move), so that it is true whatever the digits are.
namespace PlaceValueSentences {

// What the sum does, the first sentence for the operation; `factor` as the sum writes it.
QStringList about(const PlaceValueChart& chart, const QString& factor);

// What the child's choice does and what this sum needed; empty for no choice or a right one.
QString aboutChoice(const PlaceValueChart& chart, const Exercise& exercise,
                    const QString& chosenOperation, const QString& chosenNumber);

// The chart in words for a screen reader.
QString description(const PlaceValueChart& chart);

// A number as a sentence writes it: "10 000", "4,56".
QString numberText(const QString& number);

}  // namespace PlaceValueSentences
