/*
 * Cleans the name first, then composes accents and folds case, so an accented letter typed either
 * way gives one key.
 */
#include "core/practice/childname.h"

#include "core/base/childname.h"

QString ChildName::key(const QString& name) {
    return ChildName::clean(name).normalized(QString::NormalizationForm_C).toCaseFolded();
}
