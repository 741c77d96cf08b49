#pragma once

#include <QLabel>

// A label that takes the size of its text and keeps its left edge, as the screens' self-sizing
// labels do. Set its text through this class, not through a QLabel pointer.
class AutoSizeLabel : public QLabel {
    Q_OBJECT
public:
    explicit AutoSizeLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    void setText(const QString& text) {
        QLabel::setText(text);
        adjustSize();
        emit resized();
    }

signals:
    void resized();
};
