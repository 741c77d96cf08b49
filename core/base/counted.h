#pragma once

#include <QString>

// A count with its noun in Dutch: "1 antwoord", "2 antwoorden", "0 antwoorden". Every count the
// program shows or says goes through here, so no text reads "1 antwoorden".
namespace Counted {
QString of(qint64 count, const QString& one, const QString& many);
}
