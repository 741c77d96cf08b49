#pragma once

#include <QDateTime>
#include <QString>

class HistoryDatabase;

// A large history for the benchmarks: 30 children over four months.
namespace BigHistory {

constexpr int Children = 30;

// "Kind 01" to "Kind 30".
QString childName(int i);

// Writes `count` answers into `database`, series of 20 that started in the 120 days before
// `now`, seven in ten right, the wrong ones a random pair of the buttons; without waiting for
// the disk, which is switched back to full durability at the end. The same seed each time, so
// runs compare.
void fill(HistoryDatabase& database, int count, const QDateTime& now);

}  // namespace BigHistory
