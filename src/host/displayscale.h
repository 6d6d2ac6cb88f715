#pragma once

#include <QSize>

#include <optional>

class QScreen;

namespace host {

// The screen the windows are designed for, in pixels.
inline constexpr QSize kDesignScreen{1920, 1080};

// The factor the shell draws at on a screen of these device pixels, so
// that a twip keeps roughly its intended size: 1 below 1.5 times the design
// screen in either direction, above that the smaller of the two ratios in
// quarter steps (2 on 3840 x 2160). densityScale is what Qt already applies
// for the screen's reported density; the result only makes up the rest.
double displayScale(QSize devicePixels, double densityScale = 1.0);

// What displayScale() makes of a screen as Qt sees it: its device pixels,
// and the ratio Qt already draws it at. 1 when the user's environment chose
// a factor (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS).
double displayScale(const QScreen *screen);

// The factor for the display the program is about to open, asked of the
// X server (its root screen's pixels and its Xft.dpi) or the Wayland
// compositor (its first output's mode and scale) before Qt starts, so that
// the factor is set from the first frame without a second start. Nothing
// when the display cannot be asked; 1 when the user's environment chose a
// factor.
// pixels, when given, receives the screen's size in device pixels.
std::optional<double> displayScaleBeforeStart(QSize *pixels = nullptr);

// Whether the screen's pictures go to the X server through shared memory:
// on a screen this large a fade uploads tens of megabytes a frame, which
// plain uploads cannot keep up with; on a smaller one plain uploads cost
// fewer wake-ups at rest (shared memory adds a round trip to the server
// before each repaint of the clock).
bool uploadsThroughSharedMemory(QSize devicePixels);

// Whether this run sends the screen's pictures to the X server plainly
// (never on Wayland, where every frame goes through shared memory):
// Qt then sends a part of the window through a copy buffer that keeps its
// largest size for the program's life (8 MB for a 1080p cover), while the
// whole window goes straight from its own buffer.
bool uploadsArePlain();

} // namespace host
