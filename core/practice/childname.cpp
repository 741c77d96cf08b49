#include "core/practice/childname.h"

QString ChildName::key(const QString& name) {
    return name.simplified().normalized(QString::NormalizationForm_C).toCaseFolded();
}
