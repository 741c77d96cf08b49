#pragma once

#include <QList>
#include <QObject>

class ClickableImage;
class QFrame;
class QWidget;

// The icons on their tile, from left to right: information, music on/off, the choice of tune,
// help, settings, progress and leaving. Each click is reported; what it does is up to the screen.
class IconBar : public QObject {
    Q_OBJECT
public:
    explicit IconBar(QWidget* screen);

    // The tune icon takes no clicks while the tune panel is open.
    void setTunesEnabled(bool on);
    void focusTunes();
    void focusSettings();
    // The music icon is a switch: on while the music plays.
    void setMusicOn(bool on);
    QList<QWidget*> focusOrder() const;

signals:
    void infoClicked();
    void musicClicked();
    void tunesClicked();
    void helpClicked();
    void settingsClicked();
    void progressClicked();
    void exitClicked();

private:
    QFrame* shp1_;
    ClickableImage* imgInfo_ = nullptr;
    ClickableImage* imgMuziek_ = nullptr;
    ClickableImage* imgMuziek2_ = nullptr;
    ClickableImage* imgHelp_ = nullptr;
    ClickableImage* imgInstellen_ = nullptr;
    ClickableImage* imgVoortgang_ = nullptr;
    ClickableImage* imgSluiten_ = nullptr;
};
