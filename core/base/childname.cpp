/*
 * Names are filtered one UTF-16 unit at a time. shown() and key() both start from clean(), so
 * display and comparison drop the same characters.
 */
#include "core/base/childname.h"

namespace {
constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;
constexpr char16_t ZeroWidthNonJoiner = 0x200C;
constexpr char16_t ZeroWidthJoiner = 0x200D;
}  // namespace

namespace ChildName {

bool isBidiControl(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

QString clean(const QString& name) {
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            // A blank rather than nothing keeps words apart: a tab between "An" and "Noor" gives
            // "An Noor", not "AnNoor".
            result += u' ';
        } else if (isBidiControl(c) ||
                   (category == QChar::Other_Format && c.unicode() != ZeroWidthJoiner &&
                    c.unicode() != ZeroWidthNonJoiner)) {
            continue;
        } else {
            result += c;
        }
    }
    return result.simplified();
}

QString shown(const QString& name) {
    // clean() has taken the isolate controls out of the name, so a stray U+2069 in it cannot close
    // this isolate early.
    return QChar(FirstStrongIsolate) + clean(name) + QChar(PopDirectionalIsolate);
}

QString key(const QString& name) {
    // Composing before folding lets an e followed by U+0301 match the single letter U+00E9.
    return clean(name).normalized(QString::NormalizationForm_C).toCaseFolded();
}

}  // namespace ChildName
