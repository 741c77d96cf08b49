#pragma once

#include <QString>

// The name every title is built from.
inline const QString ApplicationTitle = QStringLiteral("KWAFFELS");
