#pragma once

#include <vector>

// The arithmetic of the help roll, free of any window: where a line stands, which colour it
// takes, when the roll wraps around and how the gradient behind it falls from blue to black.
namespace HelpRoll {

// The field inside the sunken border of the help surfaces, in pixels.
constexpr int FieldWidth = 557;
constexpr int FieldHeight = 277;

// The work buffer's font size in points doubles as a number of pixels in the line pitch.
constexpr int FontPoints = 12;
constexpr int LinePitch = FontPoints + 6;

// Where a pass begins: the lines stand below the field.
constexpr int StartOffset = FieldHeight;

// The help roll's tick interval in milliseconds.
constexpr int TickInterval = 100;

// Lines above this height (their top) lie in the black zone and are gone.
constexpr int WrapBelow = -25;

// The back buffer works in fifteenths of a pixel.
constexpr int BackBufferScale = 15;

struct RollColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const RollColour&) const = default;
};

// The top of line `line` (counted from 1) in pixels from the top of the field.
int lineTop(int line, int scrollOffset);

// The left edge that centres a text of `textWidth` pixels in a field of `fieldWidth` pixels.
double lineLeft(int fieldWidth, int textWidth);

// The lines, counted from 1, that may reach the field when every line's glyphs lie between
// `inkTop` and `inkBottom` (end exclusive) below its top; first > last when none can.
struct LineRange {
    int first = 1;
    int last = 0;
};
LineRange linesNearField(int lineCount, int scrollOffset, int inkTop, int inkBottom);

// White low in the field, bluer as it rises, black in the top 30 pixels.
RollColour lineColour(int top);

// True when the last line, with its top at `top`, has left the field and the roll starts over.
bool wrapsAround(int top);

// Counting ticks from 1 after opening, the tick in which the first wrap-around falls with
// `lineCount` lines (none without lines), and how many ticks every later pass lasts.
int firstWrapTick(int lineCount);
int passTicks(int lineCount);

// The blue of every band that the gradient paints on a surface `unitsHigh` units high, from
// the top down. Bands lie 5 units apart, 6 high, and the blue falls by 1275 / height per band.
std::vector<int> gradientBands(int unitsHigh);

// The blue of each pixel row of a surface `rows` pixels high whose unit is 1 / `scale` pixel:
// each row shows the last band painted over the unit row at its height, the top row the top
// unit row and the bottom row the bottom one.
std::vector<int> gradientRows(int rows, int scale);

}  // namespace HelpRoll
