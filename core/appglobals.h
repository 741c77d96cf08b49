#pragma once

#include <QString>

// The name every title is built from.
inline const QString ApplicationTitle = QStringLiteral("KWAFFELS");

// The player's name for the whole run: empty at start, set once by the start-up sequence and
// never empty after it ("vriendje" stands in for an empty answer).
extern QString PlayerName;

// What an empty name is replaced by.
inline const QString DefaultPlayerName = QStringLiteral("vriendje");
