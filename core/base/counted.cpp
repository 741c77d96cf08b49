/*
 * Exactly 1 takes the singular; every other count, 0 included, takes the plural.
 */
#include "core/base/counted.h"

QString Counted::of(qint64 count, const QString& one, const QString& many) {
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}
