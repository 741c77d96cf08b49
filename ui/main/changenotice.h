#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QWidget;

// The line that tells a child why her series and her points are gone: she closed the settings
// with another level or length while a series ran. It stands over the welcome picture, above
// "Starten", until she starts again.
class ChangeNotice : public QObject {
    Q_OBJECT
public:
    // Builds the line on the screen, hidden.
    explicit ChangeNotice(QWidget* screen);

    // What the line says; a screen reader hears the same at "Starten".
    static QString text();

    void setShown(bool shown);

private:
    QLabel* lblVeranderd_;
};
