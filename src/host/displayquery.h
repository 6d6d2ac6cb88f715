#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

namespace host {

// What a display server says of the screen the program is about to open,
// asked before Qt starts: its size in device pixels and the density Qt
// will draw it at (X: Xft.dpi / 96; Wayland: the output's integer scale).
struct DisplayFacts
{
    QSize pixels;
    double density = 1.0;
};

// The platform Qt is about to pick ("xcb", "wayland", ...), by Qt's own
// rules: QT_QPA_PLATFORM's first choice, else the session type, else X.
QByteArray platformAboutToStart();

// The X server's root screen of $DISPLAY; nothing when it cannot be asked.
std::optional<DisplayFacts> askX11Display();

// The first output the Wayland compositor announces (the one Qt makes its
// primary screen): its current mode, turned as the output is, and its
// scale; nothing when the compositor cannot be asked.
std::optional<DisplayFacts> askWaylandDisplay();

} // namespace host
