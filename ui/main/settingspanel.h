#pragma once

#include <QList>
#include <QObject>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QWidget;

// The settings: the level ("hoe wil je de oefeningen ?"), the length of a series ("hoeveel
// oefeningen ?") and the effects ("geluiden ?"), in three frames that open and close together.
// The choices are reported as values: each option's id in its group is its level or its length.
// A closed panel is disabled as well, so that nothing can tick its options unseen.
class SettingsPanel : public QObject {
    Q_OBJECT
public:
    // Builds the frames on the screen, closed, with level 1, 10 exercises and effects on.
    explicit SettingsPanel(QWidget* screen);

    // 1 "gemakkelijk", 2 "iets moeilijker", 3 "extra moeilijk", 4 "op maat"
    int level() const;
    int length() const;  // 10, 20, 30 or 50 exercises
    bool effectsOn() const;

    bool isOpen() const;
    // Shows the frames on top of the screen, the focus on the selected level.
    void open();
    // Hides the frames; false when they were closed already.
    bool close();

    QList<QWidget*> focusOrder() const;

signals:
    // "Sluiten": the screen closes the panel and starts afresh.
    void closeClicked();
    void effectsToggled(bool on);

private:
    // In the order they are raised: the level frame ends on top where the frames' edges meet.
    QList<QGroupBox*> frames() const { return {fraInstellen_, fraInstellen2_, fraInstellen3_}; }

    QGroupBox* fraInstellen3_;
    QGroupBox* fraInstellen2_;
    QGroupBox* fraInstellen_;
    QButtonGroup* levels_;
    QButtonGroup* lengths_;
    QCheckBox* chkGeluid_;
    QPushButton* cmdInstellen_;
};
