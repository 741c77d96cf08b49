#pragma once

#include <QString>

// What an empty name is replaced by.
inline const QString DefaultPlayerName = QStringLiteral("vriendje");

// The run's player: the name asked for at start-up, written with every score and greeted on the
// farewell screen.
class Session {
public:
    // Empty until the start-up has asked; never empty after it.
    const QString& playerName() const { return playerName_; }
    // An empty answer plays as "vriendje"; any other is kept as typed.
    void setPlayerName(const QString& answer) {
        playerName_ = answer.isEmpty() ? DefaultPlayerName : answer;
    }

private:
    QString playerName_;
};
