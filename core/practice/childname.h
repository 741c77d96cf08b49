#pragma once

#include <QString>

// The rule that makes two typed names one child: case and spacing do not count, nor what
// ChildName::clean (core/base) leaves out of a name.
namespace ChildName {

// "  Noor " and "noor" give the same key.
QString key(const QString& name);

}  // namespace ChildName
