#pragma once

#include <QStringList>
#include <QWidget>

class HistoryQueries;
class QPushButton;
class QTableWidget;

// The teacher's table: every child on this computer against every skill group, each cell the
// right answers of the last 30 days out of all of them, coloured like the bars. The exports of
// all children start here.
class frmOverzicht : public QWidget {
    Q_OBJECT
public:
    explicit frmOverzicht(const HistoryQueries& queries, QWidget* parent = nullptr);

    void refresh();
    // The children in the table, in its order.
    QStringList children() const { return children_; }

    QTableWidget* tblKinderen;
    QPushButton* cmdCsv;
    QPushButton* cmdPdf;
    QPushButton* cmdSluiten;

signals:
    void csvRequested();
    void pdfRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const HistoryQueries& queries_;
    QStringList children_;
};
