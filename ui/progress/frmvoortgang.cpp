#include "ui/progress/frmvoortgang.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "core/base/clock.h"
#include "core/history/historydatabase.h"
#include "core/history/historyexport.h"
#include "core/history/historystore.h"
#include "core/rating/skillratings.h"
#include "core/school/syncstatus.h"
#include "core/screentext/uiscale.h"
#include "ui/common/accessibletree.h"
#include "ui/common/barchart.h"
#include "ui/common/designarea.h"
#include "ui/common/dialogs.h"
#include "ui/common/screenstyle.h"
#include "ui/common/timechart.h"
#include "ui/common/uifont.h"
#include "ui/progress/classreader.h"
#include "ui/progress/frmoverzicht.h"
#include "ui/progress/progresscharts.h"
#include "ui/progress/progressreport.h"

using namespace ScreenStyle;

namespace {

constexpr QSize ProgressDesign(960, 640);
const QColor Background(0xFF, 0xF8, 0xE0);
const QColor FrameBackground(0xFF, 0xFF, 0xFF);
const QColor Heading(0x00, 0x00, 0xC0);
constexpr int GroupTop = 96;
constexpr int GroupRow = 40;
constexpr int MistakeTop = 300;
constexpr int MistakeRow = 76;

QString fileSafe(QString name) {
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = u'-';
    return name;
}

}  // namespace

frmVoortgang::frmVoortgang(const Services& services, HistoryDatabase& history, const Clock& clock,
                           const QString& child, QWidget* parent)
    : QWidget(parent),
      services_(services),
      history_(history),
      clock_(clock),
      queries_(history, clock),
      child_(child) {
    askFileName = [](QWidget* parent, const QString& caption, const QString& suggested,
                     const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    };
    build();
    fillChildren();
    showChild(child);
    if (services_.school.serverSet()) {
        reader_ = new ClassReader(services_.school, this);
        connect(reader_, &ClassReader::tableRead, this, [this](const ClassTable::Table& table) {
            if (!table_) return;
            tableFromServer_ = table.error.isEmpty();
            if (tableFromServer_) {
                table_->showRows(table.rows);
                table_->setSourceText(ClassTable::serverText(services_.school));
            } else {
                table_->refresh();
                table_->setSourceText(ClassTable::fallbackText(table.error));
            }
        });
        connect(reader_, &ClassReader::rowsRead, this, &frmVoortgang::classRowsRead);
        // Kept beside the history, by the sending thread.
        showLastSync(SyncStatus(QFileInfo(history_.path()).absolutePath()).lastSync());
    }
}

void frmVoortgang::showLastSync(const QDateTime& when) {
    if (!services_.school.serverSet()) return;
    const QString text = SyncStatus::text(when, clock_.now());
    lblSync->setText(text);
    lblSync->setAccessibleName(text);
    lblSync->show();
}

frmVoortgang::~frmVoortgang() { delete table_; }

void frmVoortgang::build() {
    const UiScale::Override scale(UiScale::forScreen(ProgressDesign));
    setObjectName(QStringLiteral("frmVoortgang"));
    setWindowTitle(QStringLiteral("Voortgang"));
    setBackground(this, Background);
    resize(UiScale::size(ProgressDesign.width(), ProgressDesign.height()));
    AccessibleTree::install();

    const QFont title = uiFont(QStringLiteral("Arial"), 18, true);
    const QFont caption = uiFont(QStringLiteral("Arial"), 11, true);
    const QFont plain = uiFont(QStringLiteral("Arial"), 10);
    const QFont buttons = uiFont(QStringLiteral("Arial"), 10, true);

    lblTitel = label(this, QStringLiteral("lblTitel"), QString(), 20, 12, 600, 40, title, Heading);
    lblKind = label(this, QStringLiteral("lblKind"), QStringLiteral("&Kind :"), 640, 20, 60, 28,
                    caption, Qt::black, Qt::AlignRight | Qt::AlignVCenter);
    cboKind = new QComboBox(this);
    place(cboKind, QStringLiteral("cboKind"), 708, 18, 232, 30);
    cboKind->setFont(plain);
    cboKind->setAccessibleName(QStringLiteral("Kind"));
    lblKind->setBuddy(cboKind);

    frame(this, QStringLiteral("fraGroepen"), QStringLiteral("Per vaardigheid"), 16, 62, 928, 200,
          caption, Heading, FrameBackground);
    for (int i = 0; i < Groups; ++i) {
        lblGroep[i] =
            label(this, QStringLiteral("lblGroep%1").arg(i), QString(), 28, GroupTop + i * GroupRow,
                  330, GroupRow - 4, plain, Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
        lblGroep[i]->setWordWrap(true);
        lblVoorspeld[i] =
            label(this, QStringLiteral("lblVoorspeld%1").arg(i), QString(), 816,
                  GroupTop + i * GroupRow, 118, GroupRow - 4, caption, Heading, Qt::AlignCenter);
        lblVoorspeld[i]->hide();
    }
    lblVoorspeldKop = label(this, QStringLiteral("lblVoorspeldKop"),
                            QStringLiteral("zo veel % zou je nu goed hebben"), 806, 70, 134, 26,
                            uiFont(QStringLiteral("Arial"), 7), Heading, Qt::AlignCenter);
    lblVoorspeldKop->setWordWrap(true);
    lblVoorspeldKop->hide();
    chtGroepen = new BarChart(this);
    place(chtGroepen, QStringLiteral("chtGroepen"), 366, GroupTop, 440, Groups * GroupRow - 4);
    chtGroepen->setAccessibleName(QStringLiteral("Per vaardigheid"));

    frame(this, QStringLiteral("fraTijd"), QStringLiteral("Over de tijd"), 16, 272, 600, 272,
          caption, Heading, FrameBackground);
    cboPeriode = new QComboBox(this);
    place(cboPeriode, QStringLiteral("cboPeriode"), 28, 298, 190, 28);
    cboPeriode->addItems(
        {QStringLiteral("de laatste 30 dagen"), QStringLiteral("van het begin af")});
    cboPeriode->setAccessibleName(QStringLiteral("Periode"));
    cboStap = new QComboBox(this);
    place(cboStap, QStringLiteral("cboStap"), 226, 298, 130, 28);
    cboStap->addItems({QStringLiteral("per dag"), QStringLiteral("per week")});
    cboStap->setAccessibleName(QStringLiteral("Per dag of per week"));
    cboSoort = new QComboBox(this);
    place(cboSoort, QStringLiteral("cboSoort"), 364, 298, 130, 28);
    cboSoort->addItems({QStringLiteral("staafjes"), QStringLiteral("lijnen")});
    cboSoort->setAccessibleName(QStringLiteral("Soort grafiek"));
    for (QComboBox* box : {cboPeriode, cboStap, cboSoort}) box->setFont(plain);
    chtTijd = new TimeChart(this);
    place(chtTijd, QStringLiteral("chtTijd"), 28, 334, 576, 200);
    chtTijd->setAccessibleName(QStringLiteral("Over de tijd"));

    frame(this, QStringLiteral("fraFouten"), QStringLiteral("Wat het vaakst misgaat"), 628, 272,
          316, 272, caption, Heading, FrameBackground);
    for (int i = 0; i < ShownMistakes; ++i) {
        lblFout[i] = label(this, QStringLiteral("lblFout%1").arg(i), QString(), 640,
                           MistakeTop + i * MistakeRow, 292, MistakeRow - 6, plain, Qt::black);
        lblFout[i]->setWordWrap(true);
    }

    cmdTabel = button(this, QStringLiteral("cmdTabel"), QStringLiteral("Tabel voor de &leerkracht"),
                      16, 556, 200, 40, buttons);
    cmdCsv = button(this, QStringLiteral("cmdCsv"), QStringLiteral("Bewaren als &CSV"), 226, 556,
                    170, 40, buttons);
    cmdPdf = button(this, QStringLiteral("cmdPdf"), QStringLiteral("Afdrukken / &PDF"), 406, 556,
                    170, 40, buttons);
    cmdWissen = button(this, QStringLiteral("cmdWissen"), QStringLiteral("Geschiedenis &wissen"),
                       586, 556, 190, 40, buttons);
    cmdSluiten = button(this, QStringLiteral("cmdSluiten"), QStringLiteral("&Sluiten"), 824, 556,
                        120, 40, buttons);
    cmdTabel->setAccessibleName(QStringLiteral("Tabel voor de leerkracht"));
    cmdCsv->setAccessibleName(QStringLiteral("Bewaren als CSV"));
    cmdPdf->setAccessibleName(QStringLiteral("Afdrukken of bewaren als PDF"));
    cmdWissen->setAccessibleName(QStringLiteral("Geschiedenis van dit kind wissen"));
    cmdSluiten->setAccessibleName(QStringLiteral("Sluiten"));
    lblSync = label(this, QStringLiteral("lblSync"), QString(), 16, 606, 600, 24, plain, Qt::black);
    lblSync->hide();

    DesignArea::gather(this, ProgressDesign);
    setTabOrder(cboKind, cboPeriode);
    setTabOrder(cboPeriode, cboStap);
    setTabOrder(cboStap, cboSoort);
    setTabOrder(cboSoort, cmdTabel);
    setTabOrder(cmdTabel, cmdCsv);
    setTabOrder(cmdCsv, cmdPdf);
    setTabOrder(cmdPdf, cmdWissen);
    setTabOrder(cmdWissen, cmdSluiten);

    connect(cboKind, &QComboBox::activated, this,
            [this](int index) { showChild(cboKind->itemText(index)); });
    for (QComboBox* box : {cboPeriode, cboStap, cboSoort})
        connect(box, &QComboBox::currentIndexChanged, this, &frmVoortgang::refreshTime);
    connect(cmdTabel, &QPushButton::clicked, this, &frmVoortgang::openTeacherTable);
    connect(cmdCsv, &QPushButton::clicked, this, &frmVoortgang::askCsv);
    connect(cmdPdf, &QPushButton::clicked, this, &frmVoortgang::askPdf);
    connect(cmdWissen, &QPushButton::clicked, this, &frmVoortgang::deleteHistory);
    connect(cmdSluiten, &QPushButton::clicked, this, &QWidget::close);
}

void frmVoortgang::fillChildren() {
    QStringList names;
    for (const HistoryQueries::Child& c : queries_.children()) names << c.name;
    const auto known = [&](const QString& name) {
        for (const QString& n : names)
            if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    // The child playing now is there before her first answer is.
    if (!child_.trimmed().isEmpty() && !known(child_)) names << child_.trimmed();
    names.sort(Qt::CaseInsensitive);
    const QSignalBlocker block(cboKind);
    cboKind->clear();
    cboKind->addItems(names);
}

void frmVoortgang::showChild(const QString& child) {
    child_ = child.trimmed();
    const int index = cboKind->findText(child_, Qt::MatchFixedString);
    if (index >= 0) {
        const QSignalBlocker block(cboKind);
        cboKind->setCurrentIndex(index);
        child_ = cboKind->itemText(index);
    }
    lblTitel->setText(QStringLiteral("Voortgang van ") + child_);

    const QList<HistoryQueries::GroupFigures> groups = queries_.groups(child_);
    for (int i = 0; i < Groups && i < groups.size(); ++i) {
        lblGroep[i]->setText(ProgressCharts::groupLine(groups[i]));
        lblGroep[i]->setAccessibleName(ProgressCharts::groupLine(groups[i]));
    }
    chtGroepen->setBars(ProgressCharts::groupBars(groups));
    // What she would have right now, from her rating and the skills' (practice "op maat").
    SkillRatings ratings;
    ratings.load(HistoryStore(history_), child_);
    for (const SkillGroup group : SkillGroups::all())
        setPredicted(group, ratings.predictedShare(group));

    const QList<HistoryQueries::MistakeFigures> mistakes = queries_.topMistakes(child_);
    for (int i = 0; i < ShownMistakes; ++i) {
        QString text;
        if (i < mistakes.size())
            text = QStringLiteral("%1. ").arg(i + 1) + ProgressCharts::mistakeLine(mistakes[i]);
        else if (i == 0)
            text = QStringLiteral("Geen fouten de laatste 30 dagen.");
        lblFout[i]->setText(text);
        lblFout[i]->setAccessibleName(text);
    }
    refreshTime();
}

void frmVoortgang::refreshTime() {
    const auto span = cboPeriode->currentIndex() == 1 ? HistoryQueries::Span::AllTime
                                                      : HistoryQueries::Span::Recent;
    const auto step =
        cboStap->currentIndex() == 1 ? HistoryQueries::Step::Week : HistoryQueries::Step::Day;
    chtTijd->setStyle(cboSoort->currentIndex() == 1 ? TimeChart::Style::Lines
                                                    : TimeChart::Style::Bars);
    chtTijd->setPeriods(ProgressCharts::periods(queries_.timeline(child_, span, step)),
                        ProgressCharts::timeCaption(span, step),
                        step == HistoryQueries::Step::Week);
}

void frmVoortgang::setPredicted(SkillGroup group, std::optional<double> share) {
    const qsizetype i = SkillGroups::all().indexOf(group);
    if (i < 0 || i >= Groups) return;
    lblVoorspeld[i]->setText(share ? ProgressCharts::percent(*share) : QString());
    lblVoorspeld[i]->setAccessibleName(share ? QStringLiteral("Zo veel zou je nu goed hebben: ") +
                                                   ProgressCharts::percent(*share)
                                             : QString());
    lblVoorspeld[i]->setVisible(share.has_value());
    bool any = false;
    for (QLabel* l : lblVoorspeld) any = any || !l->text().isEmpty();
    lblVoorspeldKop->setVisible(any);
}

bool frmVoortgang::saveCsv(const QString& file, const QString& child) {
    QString error;
    if (!HistoryExport::writeCsv(history_, file, &error, child)) {
        services_.dialogs->message(this, QStringLiteral("Bewaren als CSV"), error,
                                   Dialogs::Icon::Exclamation);
        return false;
    }
    return true;
}

bool frmVoortgang::savePdf(const QString& file, const QStringList& children) {
    QString error;
    if (!ProgressReport::writePdf(queries_, children, file, &error)) {
        services_.dialogs->message(this, QStringLiteral("Afdrukken / PDF"), error,
                                   Dialogs::Icon::Exclamation);
        return false;
    }
    return true;
}

void frmVoortgang::askCsv() {
    const QString file =
        askFileName(this, QStringLiteral("Bewaren als CSV"),
                    QDir::home().filePath(QStringLiteral("kwaffels-%1.csv").arg(fileSafe(child_))),
                    QStringLiteral("CSV-bestanden (*.csv)"));
    if (!file.isEmpty()) saveCsv(file, child_);
}

void frmVoortgang::askPdf() {
    const QString file =
        askFileName(this, QStringLiteral("Afdrukken / PDF"),
                    QDir::home().filePath(QStringLiteral("kwaffels-%1.pdf").arg(fileSafe(child_))),
                    QStringLiteral("PDF-bestanden (*.pdf)"));
    if (!file.isEmpty()) savePdf(file, {child_});
}

void frmVoortgang::deleteHistory() {
    if (child_.isEmpty()) return;
    const bool yes = services_.dialogs->askYesNo(
        this, QStringLiteral("Geschiedenis wissen"),
        QStringLiteral("Wil je alles wat Kwaffels van %1 onthouden heeft wissen ?\n"
                       "Dat kan niet ongedaan gemaakt worden.")
            .arg(child_),
        Dialogs::Icon::Exclamation);
    if (!yes) return;
    if (!HistoryStore(history_).deleteChild(child_)) {
        services_.dialogs->message(this, QStringLiteral("Geschiedenis wissen"),
                                   QStringLiteral("De geschiedenis kon niet gewist worden."),
                                   Dialogs::Icon::Exclamation);
        return;
    }
    fillChildren();
    showChild(child_);
    if (table_) loadTeacherTable();
}

void frmVoortgang::openTeacherTable() {
    if (!table_) {
        table_ = new frmOverzicht(queries_);
        connect(table_, &frmOverzicht::csvRequested, this, [this] {
            const QString file =
                askFileName(table_, QStringLiteral("Bewaren als CSV"),
                            QDir::home().filePath(QStringLiteral("kwaffels-alle-kinderen.csv")),
                            QStringLiteral("CSV-bestanden (*.csv)"));
            if (!file.isEmpty()) saveClass(file, false);
        });
        connect(table_, &frmOverzicht::pdfRequested, this, [this] {
            const QString file =
                askFileName(table_, QStringLiteral("Afdrukken / PDF"),
                            QDir::home().filePath(QStringLiteral("kwaffels-alle-kinderen.pdf")),
                            QStringLiteral("PDF-bestanden (*.pdf)"));
            if (!file.isEmpty()) saveClass(file, true);
        });
    }
    loadTeacherTable();
    table_->show();
    table_->raise();
    table_->activateWindow();
}

void frmVoortgang::loadTeacherTable() {
    if (!reader_) {
        table_->refresh();
        return;
    }
    // The network answers on its own time; till then the table says what it waits for.
    table_->showRows({});
    table_->setSourceText(QStringLiteral("De klas wordt van de schoolserver gelezen ..."));
    tableFromServer_ = false;
    reader_->readTable(clock_.now());
}

void frmVoortgang::saveClass(const QString& file, bool pdf) {
    if (!reader_) {
        if (pdf)
            savePdf(file, table_ ? table_->children() : QStringList{child_});
        else
            saveCsv(file, QString());
        return;
    }
    pendingFile_ = file;
    pendingPdf_ = pdf;
    reader_->readRows();
}

void frmVoortgang::classRowsRead(const ClassTable::Rows& rows) {
    const QString file = std::exchange(pendingFile_, QString());
    if (file.isEmpty()) return;
    const QString caption =
        pendingPdf_ ? QStringLiteral("Afdrukken / PDF") : QStringLiteral("Bewaren als CSV");
    QWidget* over = table_ ? static_cast<QWidget*>(table_) : this;
    if (!rows.error.isEmpty()) {
        // The file still comes, with what this computer holds, and says so.
        QStringList here;
        for (const HistoryQueries::Child& c : queries_.children()) here << c.name;
        const bool saved = pendingPdf_ ? savePdf(file, here) : saveCsv(file, QString());
        if (saved)
            services_.dialogs->message(over, caption, ClassTable::fallbackText(rows.error),
                                       Dialogs::Icon::Exclamation);
        return;
    }
    QString error;
    const bool saved = pendingPdf_ ? ProgressReport::writePdf(rows.rows, clock_, file, &error)
                                   : HistoryExport::writeCsv(rows.rows, file, &error);
    if (!saved) services_.dialogs->message(over, caption, error, Dialogs::Icon::Exclamation);
}

void frmVoortgang::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmVoortgang::closeEvent(QCloseEvent* event) {
    if (table_) table_->close();
    event->accept();
    emit closed();
}
