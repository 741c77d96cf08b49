#pragma once

#include <QDateTime>
#include <QObject>

#include "core/school/classroom/classtable.h"
#include "core/school/server/schoolsettings.h"

// Reads the class from the school's server on a thread of its own and hands the result to the
// screen's thread, so the teacher's table never freezes while the network answers (or not).
class ClassReader : public QObject {
    Q_OBJECT
public:
    explicit ClassReader(SchoolSettings settings, QObject* parent = nullptr);

    const SchoolSettings& settings() const { return settings_; }
    void readTable(const QDateTime& now);
    void readRows();

signals:
    void tableRead(const ClassTable::Table& table);
    void rowsRead(const ClassTable::Rows& rows);

private:
    SchoolSettings settings_;
    int tableRequest_ = 0;
    int rowsRequest_ = 0;
};
