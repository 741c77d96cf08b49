/*
 * Stands in for the local answer history: a test adds rows through MemoryHistory while a sync
 * worker reads and marks them through the MemorySource that source() makes. Both sides share the
 * same lists under one mutex, which is not recursive, so a method holding it must not call another
 * that locks it. Rows stay in answers_ after sending; an id in sent_ is what keeps an answer out
 * of later batches.
 */
#include "support/memoryhistory.h"

#include <QUuid>

class MemorySource : public SyncSource {
public:
    // Holds a reference, so the history must outlive the source.
    explicit MemorySource(MemoryHistory& history) : history_(history) {}

    bool unsent(int limit, QList<HistoryRow>& answers) override {
        const QMutexLocker lock(&history_.mutex_);
        for (const HistoryRow& answer : history_.answers_) {
            // Rows already in the list count towards the limit: with 48 present and a limit of 50,
            // at most two are added.
            if (answers.size() >= limit) break;
            if (!history_.sent_.contains(answer.answerUuid)) answers << answer;
        }
        return true;
    }
    bool markSent(const QList<HistoryRow>& batch) override {
        const QMutexLocker lock(&history_.mutex_);
        // Refused before anything changes, so the whole batch stays unsent.
        if (history_.readOnly_) return false;
        for (const HistoryRow& answer : batch) history_.sent_.insert(answer.answerUuid);
        return true;
    }
    void recordSync(const QDateTime& when) override {
        const QMutexLocker lock(&history_.mutex_);
        history_.lastSync_ = when;
    }
    bool setAside(const HistoryRow& answer, const QString& reason) override {
        const QMutexLocker lock(&history_.mutex_);
        if (history_.readOnly_) return false;
        // Marked as sent too, or unsent() would offer the refused answer again.
        history_.sent_.insert(answer.answerUuid);
        history_.setAside_.insert(answer.answerUuid, reason);
        return true;
    }
    int setAsideCount() override {
        const QMutexLocker lock(&history_.mutex_);
        return int(history_.setAside_.size());
    }

private:
    MemoryHistory& history_;
};

void MemoryHistory::add(const HistoryRow& answer) {
    const QMutexLocker lock(&mutex_);
    answers_ << answer;
}

int MemoryHistory::size() const {
    const QMutexLocker lock(&mutex_);
    return answers_.size();
}

int MemoryHistory::unsentCount() const {
    const QMutexLocker lock(&mutex_);
    // Correct while ids are distinct and sent_ holds only ids of added answers: 5 rows with 2 sent
    // leave 3.
    return answers_.size() - sent_.size();
}

QList<HistoryRow> MemoryHistory::all() const {
    const QMutexLocker lock(&mutex_);
    return answers_;
}

QHash<QString, QString> MemoryHistory::setAside() const {
    const QMutexLocker lock(&mutex_);
    return setAside_;
}

QDateTime MemoryHistory::lastSync() const {
    const QMutexLocker lock(&mutex_);
    return lastSync_;
}

void MemoryHistory::setReadOnly(bool readOnly) {
    const QMutexLocker lock(&mutex_);
    readOnly_ = readOnly;
}

std::unique_ptr<SyncSource> MemoryHistory::source() {
    return std::make_unique<MemorySource>(*this);
}

HistoryRow MemoryHistory::answer(const QString& child, const QString& seriesUuid, int index) {
    static const QString operations[] = {QStringLiteral("x"), QStringLiteral(":"),
                                         QStringLiteral("+"), QStringLiteral("-")};
    HistoryRow a;
    a.answerUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.child = child;
    a.seriesUuid = seriesUuid;
    a.seriesStartedAt = QDateTime(QDate(2024, 3, 4), QTime(9, 0), Qt::UTC);
    a.mode = 2;
    a.length = 50;
    a.shownAt = a.seriesStartedAt.addMSecs(qint64(index) * 4321);
    a.takenMs = 1000 + index;
    a.firstNumber = QStringLiteral("%1,5").arg(index);
    // Ten times firstNumber, whatever operation is drawn: index 5 gives "5,5" and "55".
    a.result = QStringLiteral("%1").arg(index * 10 + 5);
    a.drawnOperation = operations[index % 4];
    a.drawnNumber = QStringLiteral("10");
    // Equals the drawn operation for index 0 to 2, then drifts: index 7 draws operations[3], "-",
    // and chooses operations[(7 + 2) % 4], ":". The index must not be negative.
    a.chosenOperation = operations[(index + index / 3) % 4];
    a.chosenNumber = index % 5 == 0 ? QStringLiteral("0,1") : QStringLiteral("10");
    a.right = index % 3 == 0;
    a.reading = a.right ? QStringLiteral("drawn") : QString();
    a.points = a.right ? 2 : 0;
    a.skill = QStringLiteral("md.up.%1.ww").arg(index % 4);
    a.mistake = a.right ? QString() : QStringLiteral("direction");
    return a;
}
