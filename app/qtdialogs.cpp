#include "app/qtdialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/practice/placevaluechart.h"
#include "core/practice/unitchart.h"
#include "core/screentext/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/placevaluechartview.h"
#include "ui/common/screenstyle.h"
#include "ui/common/unitchartview.h"

namespace {

QMessageBox::Icon toQt(Dialogs::Icon icon) {
    return icon == Dialogs::Icon::Exclamation ? QMessageBox::Warning : QMessageBox::Information;
}

// Texts are written with CR LF between lines; Qt wants plain line feeds.
QString plainLines(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return plain;
}

// The sentences wrap at the chart's width, or at this many design pixels when it is narrower,
// so that the box stays well inside the screen at every factor.
constexpr int SentenceWidth = 420;

QLabel* sentenceLabel(QWidget* parent, const QString& name, const QString& text,
                      const QColor& colour, int width) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ScreenStyle::setTextColour(label, colour);
    // A fixed width and the height its lines take there: the box sizes itself from these.
    label->setFixedWidth(width);
    label->setMinimumHeight(label->heightForWidth(width));
    return label;
}

// The chart, its sentences and the text below them, as one block of the box.
// The chart with its sentences under it, then the lines that followed the sum. Both charts, the
// place-value chart and the chart of units, are laid out the same way.
template <typename View, typename Chart>
QWidget* chartBlock(const Chart& chart, const QString& below, int sentenceWidth, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("uitleg"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new View(chart, block);
    column->addWidget(view, 0, Qt::AlignLeft);
    const int width = std::max(view->sizeHint().width(), UiScale::px(sentenceWidth));
    for (int i = 0; i < chart.sentences.size(); ++i)
        column->addWidget(sentenceLabel(block, QStringLiteral("lblUitleg%1").arg(i + 1),
                                        chart.sentences[i], Palette::Navy, width));
    if (!chart.choiceSentence.isEmpty())
        // Not red: red is "fout" in class, and the line explains, it does not judge.
        column->addWidget(sentenceLabel(block, QStringLiteral("lblJouwKeuze"), chart.choiceSentence,
                                        Palette::DeepBlue, width));
    if (!below.isEmpty()) {
        column->addSpacing(block->fontMetrics().height());
        column->addWidget(sentenceLabel(block, QStringLiteral("lblVerder"), below,
                                        block->palette().color(QPalette::WindowText), width));
    }
    return block;
}

// Puts `block` under the box's text and above its buttons: the box's grid, its text and its
// buttons stay as Qt made them, so the box is read and answered as every other box.
void addUnderText(QMessageBox& box, QWidget* block) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* buttons = box.findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"));
    const int textAt = grid && text ? grid->indexOf(text) : -1;
    const int buttonsAt = grid && buttons ? grid->indexOf(buttons) : -1;
    if (textAt < 0 || buttonsAt < 0) {
        // Another layout than expected: the block goes last, still inside the box.
        if (box.layout()) box.layout()->addWidget(block);
        return;
    }
    int row, column, rowSpan, columnSpan, buttonRow, buttonColumn, buttonRowSpan, buttonSpan;
    grid->getItemPosition(textAt, &row, &column, &rowSpan, &columnSpan);
    grid->getItemPosition(buttonsAt, &buttonRow, &buttonColumn, &buttonRowSpan, &buttonSpan);
    grid->removeWidget(buttons);
    const int blockRow = std::max(grid->rowCount(), buttonRow);
    grid->addWidget(block, blockRow, column, 1, columnSpan);
    grid->addWidget(buttons, blockRow + 1, buttonColumn, buttonRowSpan, buttonSpan);
}

}  // namespace

namespace {
// A box with the text up to the line of the chart's sum, the chart under it, and the lines that
// followed the sum under the chart.
template <typename View, typename Chart>
void showChartBox(QWidget* parent, const QString& title, const QString& text,
                  QMessageBox::Icon icon, const Chart& chart, const QString& spokenNote,
                  int sentenceWidth) {
    QStringList lines = text.split(QLatin1String("\r\n"));
    const qsizetype sumAt = lines.indexOf(chart.sum);
    QStringList below = sumAt < 0 ? QStringList() : lines.mid(sumAt + 1);
    if (sumAt >= 0) lines = lines.mid(0, sumAt + 1);
    while (!below.isEmpty() && below.first().isEmpty()) below.removeFirst();

    QMessageBox box(icon, title, lines.join(QLatin1Char('\n')), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (!spokenNote.isEmpty()) box.button(QMessageBox::Ok)->setAccessibleDescription(spokenNote);
    addUnderText(box, chartBlock<View>(chart, below.join(QLatin1Char('\n')), sentenceWidth, &box));
    box.exec();
}
}  // namespace

void QtDialogs::chartMessage(QWidget* parent, const QString& title, const QString& text, Icon icon,
                             const PlaceValueChart& chart, const QString& spokenNote) {
    showChartBox<PlaceValueChartView>(parent, title, text, toQt(icon), chart, spokenNote,
                                      SentenceWidth);
}

void QtDialogs::unitChartMessage(QWidget* parent, const QString& title, const QString& text,
                                 Icon icon, const UnitChart& chart, const QString& spokenNote) {
    // A few more sentences than the place-value chart has: a little narrower, so that the box
    // stays inside an 800-pixel-wide screen at factor 1.75 too.
    constexpr int UnitSentenceWidth = 380;
    showChartBox<UnitChartView>(parent, title, text, toQt(icon), chart, spokenNote,
                                UnitSentenceWidth);
}

void QtDialogs::message(QWidget* parent, const QString& title, const QString& text, Icon icon,
                        const QString& spokenNote) {
    QMessageBox box(toQt(icon), title, plainLines(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // The button has the keyboard when the box opens, so its description is read right after
    // the text.
    if (!spokenNote.isEmpty()) box.button(QMessageBox::Ok)->setAccessibleDescription(spokenNote);
    box.exec();
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text, Icon icon) {
    QMessageBox box(toQt(icon), title, plainLines(text), QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nee"));
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::inputBox(QWidget* parent, const QString& title, const QString& prompt) {
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(plainLines(prompt));
    box.setTextValue(QString());
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Annuleren"));
    if (box.exec() != QDialog::Accepted) return QString();
    return box.textValue();
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}
