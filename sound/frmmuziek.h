#pragma once

#include <QWidget>

class MusicPlayer;
class QLineEdit;

// The hidden music holder: it owns the background player for the whole run and never shows.
class frmMuziek : public QWidget {
    Q_OBJECT
public:
    // Creating the holder loads it: the opening tune starts.
    explicit frmMuziek(MusicPlayer* player, QWidget* parent = nullptr);
    ~frmMuziek() override;

    MusicPlayer* MediaPlayer1;
    QLineEdit* txtMuziek;  // number of the chosen tune, as text
};
