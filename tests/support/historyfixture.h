#pragma once

#include <QDateTime>
#include <QString>

#include "core/history/historystore.h"

// Answers for the history tests, written the way the game shows them.
namespace HistoryFixture {

// "45,6 x 0,1 = 4,56" as the exercise drawn.
Exercise sum(const QString& text);

// The answer `chosen` ("x 0,1", "? 10") to the sum, judged as the series judges it.
JudgedAnswer answer(const QString& sumText, const QString& chosen, int points,
                    const QDateTime& shownAt, qint64 takenMs = 2500);

SeriesStart series(const QString& child, const QDateTime& startedAt, int mode = 3, int length = 10);

}  // namespace HistoryFixture
