#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include "core/school/classroom/classtoday.h"

class QLabel;
class QTableWidget;

// The class today on the teacher's computer: per child whether she plays now, her answers and
// share right today, her last ten verdicts and a "loopt vast" warning naming the group, the
// children who need the teacher on top; above it when the table was last brought up to date.
class LiveClassView : public QWidget {
    Q_OBJECT
public:
    explicit LiveClassView(QWidget* parent = nullptr);

    // A fresh table, read at `readAt`.
    void showChildren(const QList<ClassToday::Child>& children, const QDateTime& readAt);
    // The server is away; the table stays as last read. Empty: it answers again.
    void showProblem(const QString& problem);

    // The line above the table.
    QString stateText() const;

private:
    void showState();

    QLabel* lblBijgewerkt_;
    QTableWidget* tblVandaag_;
    QDateTime readAt_;
    QString problem_;
};
