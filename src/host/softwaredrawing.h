#pragma once

namespace host {

// Keeps OpenGL out of the process on X11 and on Wayland, before Qt starts.
// Nothing draws with it, yet the web engine opens a context to look at it
// when the browser first loads, and Qt's Wayland platform loads its EGL
// integration as soon as the first window shows: either brings Mesa's
// software renderer and its LLVM (44 MB resident) in for good. Without
// them the web engine draws in software from the start. A choice already
// made in the environment is kept. Qt's two warnings that it found no
// Wayland integration by that name, which is the point, are not printed.
void keepOpenGLOut();

} // namespace host
