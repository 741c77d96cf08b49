/*
 * Paints the progress of children with a QPainter and writes it to a PDF, one page per child. Both
 * ways of writing end in the same loop: answers handed in as rows first go into a temporary
 * history, whose queries and child names then feed the version that takes a list of names. On a
 * page a running `top` goes from block to block, so the order of the calls is the order on paper.
 * Sizes derive from the page's width, not from the device.
 */
#include "ui/progress/progressreport.h"

#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include "core/base/childname.h"
#include "core/history/historydatabase.h"
#include "core/history/historyqueries.h"
#include "core/history/historystore.h"
#include "ui/progress/progresscharts.h"

namespace {

constexpr int Resolution = 300;  // dots per inch of the page
constexpr double MarginMm = 15;
const QString FontFamily = QStringLiteral("Arial");

// Draws a line of text at `top` and returns the top of the next.
double textLine(QPainter& painter, const QRectF& page, double top, const QString& text, double size,
                bool bold = false) {
    // The size is in the painter's own units, so text keeps its proportion to the page at whatever
    // resolution is set; the fraction is dropped. The pen is left as the caller set it.
    QFont font(FontFamily);
    font.setPixelSize(int(size));
    font.setBold(bold);
    painter.setFont(font);
    const QRectF box(page.left(), top, page.width(), page.height());
    // Measured with the same flags as the drawing, so a text that wraps to two lines pushes
    // everything after it down by two lines. The box is a full page high only to give that
    // wrapping room.
    const QRectF used =
        painter.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return used.bottom() + size * 0.3;
}

}  // namespace

void ProgressReport::paintPage(QPainter& painter, const QRectF& page, const HistoryQueries& queries,
                               const QString& child) {
    // On A4 with 15 mm margins at 300 dots per inch the width is about 2126 dots, so body text is
    // about 35 dots high and the title, at twice the unit, about 70.
    const double unit = page.width() / 60;  // the body text's size
    painter.setPen(Qt::black);
    double top = page.top();
    top = textLine(painter, page, top, QStringLiteral("Voortgang van ") + ChildName::shown(child),
                   unit * 2, true);
    top = textLine(
        painter, page, top,
        QStringLiteral("Kwaffels, ") + QLocale(QLocale::Dutch, QLocale::Belgium)
                                           .toString(QDate::currentDate(), QLocale::LongFormat),
        unit);
    top += unit;

    const QList<HistoryQueries::GroupFigures> groups = queries.groups(child);
    top = textLine(painter, page, top, QStringLiteral("Per vaardigheid"), unit * 1.3, true);
    for (const HistoryQueries::GroupFigures& g : groups)
        top = textLine(painter, page, top, ProgressCharts::groupLine(g), unit);
    // The height grows with the number of groups, 2.6 units each: five groups take 13 units. The
    // next block starts from the bottom of this box, so the chart has to stay inside it.
    const QRectF bars(page.left(), top, page.width(), unit * 2.6 * groups.size());
    BarChart::paint(painter, bars, ProgressCharts::groupBars(groups));
    top = bars.bottom() + unit * 1.5;

    // textLine sets a font but no pen, so black is set again after a chart rather than relying on
    // what the chart left behind.
    painter.setPen(Qt::black);
    const auto span = HistoryQueries::Span::Recent;
    const auto step = HistoryQueries::Step::Day;
    top = textLine(painter, page, top,
                   QStringLiteral("Goede antwoorden (groen) en deel goed (blauw), ") +
                       ProgressCharts::timeCaption(span, step).toLower(),
                   unit * 1.3, true);
    // About a third of the page's width in height; the chart derives its own text size from this
    // height.
    const QRectF time(page.left(), top, page.width(), page.width() * 0.32);
    TimeChart::paint(painter, time, ProgressCharts::periods(queries.timeline(child, span, step)),
                     TimeChart::Style::Bars);
    top = time.bottom() + unit * 1.5;

    painter.setPen(Qt::black);
    top = textLine(painter, page, top,
                   QStringLiteral("Wat het vaakst misgaat, de laatste 30 dagen"), unit * 1.3, true);
    const QList<HistoryQueries::MistakeFigures> mistakes = queries.topMistakes(child, 3, span);
    // With no mistakes the loop below does nothing, and this sentence is all that stands under the
    // heading.
    if (mistakes.isEmpty()) textLine(painter, page, top, ProgressCharts::noMistakes(span), unit);
    // Read by her teacher or parents, so the choice is hers by name, not "jij".
    for (const HistoryQueries::MistakeFigures& m : mistakes)
        top = textLine(painter, page, top, ProgressCharts::mistakeLine(m, ChildName::shown(child)),
                       unit);
}

// QSaveFile keeps the new content apart until commit, so each return before that leaves an earlier
// file of the same name as it was. `error` may be null.
bool ProgressReport::writePdf(const HistoryQueries& queries, const QStringList& children,
                              const QString& file, QString* error) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("%1 kan niet geschreven worden.").arg(file);
        return false;
    }
    {
        // The writer and painter live in their own block, so both are gone before the commit. The
        // painter is declared last and therefore destroyed first, while its device still exists.
        QPdfWriter writer(&out);
        // Resolution and page layout have to be set before the painter starts, since the painter's
        // viewport follows from them.
        writer.setResolution(Resolution);
        writer.setTitle(QStringLiteral("Voortgang in Kwaffels"));
        writer.setCreator(QStringLiteral("Kwaffels"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        if (!painter.isActive()) {
            if (error) *error = QStringLiteral("%1 kan niet geschreven worden.").arg(file);
            // Drops what was written so far, so that nothing replaces the target.
            out.cancelWriting();
            return false;
        }
        bool first = true;
        for (const QString& child : children) {
            // The writer begins with a page already open, so a new one is asked for only between
            // children; three children make two calls.
            if (!first) writer.newPage();
            first = false;
            paintPage(painter, QRectF(painter.viewport()), queries, child);
        }
        // Ending the painter finishes the PDF in `out`; a commit before this would store an
        // incomplete document.
        painter.end();
    }
    // Write errors that came up while painting surface here too, as the painting itself reports
    // none.
    if (!out.commit()) {
        if (error) *error = QStringLiteral("%1 kan niet geschreven worden.").arg(file);
        return false;
    }
    return true;
}

bool ProgressReport::writePdf(const QList<HistoryRow>& rows, const Clock& clock,
                              const QString& file, QString* error) {
    // Declared before the database and the queries, so destroyed after them: the folder is removed
    // only once nothing uses it any more.
    const QTemporaryDir dir;
    HistoryDatabase copy(dir.path(), clock);
    // The order matters: the folder must exist before the database opens, and the database must be
    // open before rows go in. The first failure skips the rest, and the three share one message.
    if (!dir.isValid() || !copy.open() || !HistoryStore(copy).importRows(rows)) {
        if (error) *error = QStringLiteral("De antwoorden van de klas konden niet gelezen worden.");
        return false;
    }
    const HistoryQueries queries(copy, clock);
    QStringList children;
    // The names come from the imported rows, not from this computer's own history.
    for (const HistoryQueries::Child& child : queries.children()) children << child.name;
    return writePdf(queries, children, file, error);
}
