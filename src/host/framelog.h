#pragma once

namespace host {

// For the animation benchmark: with PELORIX_FRAME_LOG set, every repaint of
// the screen ("frame <start ms> <microseconds>") and the start and end of
// each named animation ("animation <name> begin|end <ms>") go to standard
// error, wall-clock milliseconds since the epoch. Costs nothing otherwise.
bool frameLogOn();
void logAnimation(const char *name, bool begins);
void logFrame(long long startMs, long long microseconds);

} // namespace host
