#pragma once

#include <QString>
#include <QWidget>

class MusicPlayer;
class QLineEdit;

// The hidden music holder: it owns the background player for the whole run and never shows.
class frmMuziek : public QWidget {
    Q_OBJECT
public:
    // Creating the holder loads it: the opening tune starts. Tunes missing from the current
    // folder are taken from programFolder, when one is given.
    explicit frmMuziek(MusicPlayer* player, const QString& programFolder = {},
                       QWidget* parent = nullptr);
    ~frmMuziek() override;

    MusicPlayer* MediaPlayer1;
    QLineEdit* txtMuziek;  // number of the chosen tune, as text
    const QString programFolder;
};
