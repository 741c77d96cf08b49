// Number texts: the first eight bytes as a double and the first four as a float give a plain
// decimal text that reads back to a number giving the same text; the bytes as text never
// upset TextToNumber.
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/practice/numbertext.h"

namespace {

const QRegularExpression Plain(QStringLiteral("^-?(0|[1-9][0-9]*)(,[0-9]*[1-9])?$"));

template <typename Number>
void checkText(Number value) {
    const QString text = NumberToText(value);
    if (!Plain.match(text).hasMatch()) std::abort();
    if (text == u"-0") std::abort();
    const double back = TextToNumber(text);
    if (NumberToText(static_cast<Number>(back)) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        checkText(value);
    }
    if (size >= sizeof(float)) {
        float value;
        std::memcpy(&value, data, sizeof value);
        checkText(value);
    }
    const double number =
        TextToNumber(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (std::isfinite(number)) checkText(number);
    return 0;
}
