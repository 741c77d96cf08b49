#pragma once

#include <QStringList>
#include <QWidget>

#include "core/history/historyqueries.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The teacher's table: every child on this computer (or of the class, from the school's server)
// against every skill group, each cell the right answers of the last 30 days out of all of them,
// coloured like the bars. The exports of all children start here.
class frmOverzicht : public QWidget {
    Q_OBJECT
public:
    explicit frmOverzicht(const HistoryQueries& queries, QWidget* parent = nullptr);

    // The children of this computer's history.
    void refresh();
    // Rows read elsewhere: the class on the school's server.
    void showRows(const QList<HistoryQueries::ChildGroups>& table);
    // Where the rows come from, above the table; hidden when empty.
    void setSourceText(const QString& text);
    // The class today and the focus for op maat, above the table, on the teacher's computer.
    void addLivePart(QWidget* part);
    // The children in the table, in its order.
    QStringList children() const { return children_; }

signals:
    void csvRequested();
    void pdfRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const HistoryQueries& queries_;
    QStringList children_;
    QLabel* lblBron;
    class QVBoxLayout* layout_;
    QTableWidget* tblKinderen;
    QPushButton* cmdCsv;
    QPushButton* cmdPdf;
    QPushButton* cmdSluiten;
};
