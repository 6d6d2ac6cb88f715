/*
 * Writes benchmark lines to standard error, gated by one environment variable that is read on the
 * first call and cached.
 */
#include "framelog.h"

#include <QDateTime>

#include <cstdio>

namespace host {

bool frameLogOn()
{
    // Set once; setting or clearing the variable after the first call changes nothing.
    static const bool on = qEnvironmentVariableIsSet("PELORIX_FRAME_LOG");
    return on;
}

void logAnimation(const char *name, bool begins)
{
    if (!frameLogOn())
        return;
    std::fprintf(stderr, "animation %s %s %lld\n", name, begins ? "begin" : "end",
                 static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
}

void logFrame(long long startMs, long long microseconds)
{
    std::fprintf(stderr, "frame %lld %lld\n", startMs, microseconds);
}

} // namespace host
