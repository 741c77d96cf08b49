#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/history/historyrow.h"

class Clock;
class HistoryQueries;
class QPainter;
class QRectF;

// The progress of children on paper: a PDF with one A4 page per child, with the skill groups'
// bars, the answers per day of the last 30 days and the most frequent mistakes. Needs a
// QGuiApplication (for the fonts), no display and no widgets.
class ProgressReport {
public:
    // The file is written whole or not at all. False with a Dutch reason in `error`.
    static bool writePdf(const HistoryQueries& queries, const QStringList& children,
                         const QString& file, QString* error);

    // A page for every child of answers read elsewhere (the class on the school's server),
    // read through a temporary history of their own as this computer's are.
    static bool writePdf(const QList<HistoryRow>& rows, const Clock& clock, const QString& file,
                         QString* error);

    // One child's page into `page`, in the painter's units.
    static void paintPage(QPainter& painter, const QRectF& page, const HistoryQueries& queries,
                          const QString& child);
};
