#include "ui/progress/classreader.h"

#include <QThread>
#include <functional>
#include <memory>

namespace {

// Runs `work` on a new thread; `done` gets its result on `context`'s thread, unless `context`
// is gone by then.
template <typename R>
void runAside(QObject* context, std::function<R()> work, std::function<void(const R&)> done) {
    auto result = std::make_shared<R>();
    QThread* thread = QThread::create([result, work = std::move(work)] { *result = work(); });
    QObject::connect(thread, &QThread::finished, context,
                     [result, done = std::move(done)] { done(*result); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

}  // namespace

ClassReader::ClassReader(SchoolSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {}

// Only the answer to the latest request is handed on: an older read that the network kept
// longer must not overwrite a newer one.
void ClassReader::readTable(const QDateTime& now) {
    const int request = ++tableRequest_;
    runAside<ClassTable::Table>(
        this, [settings = settings_, now] { return ClassTable::read(settings, now); },
        [this, request](const ClassTable::Table& table) {
            if (request == tableRequest_) emit tableRead(table);
        });
}

void ClassReader::readRows() {
    const int request = ++rowsRequest_;
    runAside<ClassTable::Rows>(
        this, [settings = settings_] { return ClassTable::readRows(settings); },
        [this, request](const ClassTable::Rows& rows) {
            if (request == rowsRequest_) emit rowsRead(rows);
        });
}
