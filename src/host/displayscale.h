#pragma once

#include <QSize>

namespace host {

// The screen the windows are designed for, in pixels.
inline constexpr QSize kDesignScreen{1920, 1080};

// The factor the shell draws at on a screen of these device pixels, so
// that a twip keeps roughly its intended size: 1 below 1.5 times the design
// screen in either direction, above that the smaller of the two ratios in
// quarter steps (2 on 3840 x 2160). densityScale is what Qt already applies
// for the screen's reported density; the result only makes up the rest.
double displayScale(QSize devicePixels, double densityScale = 1.0);

// Before the application object exists: when the program will show on an X
// screen and the user has not chosen a scale, reads the screen's size and
// its Xft.dpi and sets QT_SCALE_FACTOR to displayScale()'s answer. Returns
// the factor set (1 when none).
double chooseDisplayScale();

} // namespace host
