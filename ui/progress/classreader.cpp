#include "ui/progress/classreader.h"

#include "core/base/runaside.h"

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
