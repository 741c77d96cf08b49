#pragma once

#include <QString>
#include <QStringList>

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

    // One child's page into `page`, in the painter's units.
    static void paintPage(QPainter& painter, const QRectF& page, const HistoryQueries& queries,
                          const QString& child);
};
