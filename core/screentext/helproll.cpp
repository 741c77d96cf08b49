#include "core/screentext/helproll.h"

#include <algorithm>
#include <cmath>

namespace HelpRoll {

namespace {

// Rounding to nearest with ties to even, as the roll's conversions to whole numbers do.
int roundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

constexpr int BandSpacing = 5;
constexpr double BlueFall = 1275.0;  // over the whole height: 255 per 5 units

}  // namespace

int lineTop(int line, int scrollOffset) { return LinePitch * line + scrollOffset; }

LineRange linesNearField(int lineCount, int scrollOffset, int inkTop, int inkBottom) {
    // Line i reaches the field when its top + inkBottom > 0 and its top + inkTop < the height.
    const int first = floorDiv(-scrollOffset - inkBottom, LinePitch) + 1;
    const int last = -floorDiv(-(FieldHeight - scrollOffset - inkTop), LinePitch) - 1;
    return {std::max(first, 1), std::min(last, lineCount)};
}

double lineLeft(int fieldWidth, int textWidth) { return fieldWidth / 2.0 - textWidth / 2.0; }

RollColour lineColour(int top) {
    if (top >= 245) return {255, 255, 255};
    if (top > 30) {
        const int grey = std::min(255, roundEven(top * (255.0 / 235.0)));
        const int blue = std::min(255, roundEven(top * (255.0 / 25.0)));
        return {grey, grey, blue};
    }
    return {0, 0, 0};
}

bool wrapsAround(int top) { return top < WrapBelow; }

int firstWrapTick(int lineCount) {
    if (lineCount <= 0) return 0;
    // Tick t of the first pass runs with ScrollOffset = StartOffset + 1 - t; the last line's
    // top must come below WrapBelow.
    return LinePitch * lineCount + StartOffset + 1 - WrapBelow + 1;
}

int passTicks(int lineCount) {
    if (lineCount <= 0) return 0;
    // A later pass starts one pixel higher: the wrap-around tick itself lowers the offset.
    return firstWrapTick(lineCount) - 1;
}

std::vector<int> gradientBands(int unitsHigh) {
    std::vector<int> bands;
    if (unitsHigh <= 0) return bands;
    // The running blue is kept in single precision, as the painting steps it.
    float c = 255.0f;
    const float s = static_cast<float>(-BlueFall / unitsHigh);
    for (int y = 0; y <= unitsHigh; y += BandSpacing) {
        bands.push_back(std::clamp(roundEven(c), 0, 255));
        c = c + s;
    }
    return bands;
}

std::vector<int> gradientRows(int rows, int scale) {
    std::vector<int> blue;
    if (rows <= 0 || scale <= 0) return blue;
    const int unitsHigh = rows * scale;
    const std::vector<int> bands = gradientBands(unitsHigh);
    const int lastBand = static_cast<int>(bands.size()) - 1;
    blue.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        // The unit row at the same height; the top and bottom rows meet the edges exactly.
        const int unit =
            rows == 1
                ? 0
                : static_cast<int>(std::lround(double(row) * (unitsHigh - 1) / double(rows - 1)));
        // Band k covers units 5k - 1 to 5k + 5; the later one wins where two overlap.
        const int band = std::min((unit + 1) / BandSpacing, lastBand);
        blue.push_back(bands[band]);
    }
    return blue;
}

}  // namespace HelpRoll
