#pragma once

#include <QList>
#include <QWidget>

// A child's last verdicts as a row of small marks, oldest first: a green dot for right, a red
// cross for wrong. A screen reader reads them in words.
class VerdictMarks : public QWidget {
    Q_OBJECT
public:
    explicit VerdictMarks(const QList<bool>& verdicts, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<bool> verdicts_;
};
