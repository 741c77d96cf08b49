#pragma once

#include <QSize>
#include <optional>

class QApplication;
class QScreen;

// Chooses and installs the run's scale factor. Call after the application object exists and
// before the first screen is built.
namespace ScaleSetup {

// The inner area a maximised window gets on `screen`: its available area less a title bar.
QSize maximisedInnerArea(const QScreen* screen);
// The same for a screen whose available area is `available`.
QSize maximisedInnerArea(const QSize& available);

// The factor for the run on the primary screen: `pinned` when given, else the largest at which
// the main screen fits. Also records the available area, for the screens that need a smaller
// step of their own.
double choose(std::optional<double> pinned);

// Sets the factor and, above 1, grows what the screens do not size themselves: the default
// font (message boxes, the name prompt, tool tips) and the style's fixed marks and margins.
void install(QApplication& app, double factor);

}  // namespace ScaleSetup
