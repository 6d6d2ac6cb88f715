/*
 * Works out the factor the shell draws at by comparing the screen's device pixels with the design
 * screen. It can work from a live QScreen, or before Qt starts by asking the server that
 * platformAboutToStart() predicts. It also decides how frames are uploaded to X.
 */
#include "displayscale.h"

#include "displayquery.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace host {

namespace {
// Whether the user's environment chose a factor, which is then left alone.
bool scaleChosenByUser()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
            || qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
}
} // namespace

double displayScale(QSize devicePixels, double densityScale)
{
    if (devicePixels.isEmpty())
        return 1.0;
    // 3840 x 2160 gives a ratio of 2, so wanted is 2; with density 2 the result is 1. For 3000 x
    // 2000 the ratio is 1.5625, which floors to 1.5.
    const double ratio = std::min(double(devicePixels.width()) / kDesignScreen.width(),
                                  double(devicePixels.height()) / kDesignScreen.height());
    if (ratio < 1.5)
        return 1.0;
    const double wanted = std::floor(ratio * 4) / 4;
    const double density = densityScale > 0 ? densityScale : 1.0;
    // The result is never below 1, even when the density exceeds the wanted factor.
    return std::max(1.0, wanted / density);
}

double displayScale(const QScreen *screen)
{
    if (!screen || scaleChosenByUser())
        return 1.0;
    const double ratio = screen->devicePixelRatio();
    // Geometry is in device-independent pixels; multiplying by the ratio recovers device pixels,
    // and that ratio is passed on as the density already applied.
    return displayScale((QSizeF(screen->geometry().size()) * ratio).toSize(), ratio);
}

std::optional<double> displayScaleBeforeStart(QSize *pixels)
{
    const bool chosen = scaleChosenByUser();
    const QByteArray platform = platformAboutToStart();
    std::optional<DisplayFacts> facts;
    if (platform == "xcb")
        facts = askX11Display();
    else if (platform.startsWith("wayland"))
        facts = askWaylandDisplay();
    if (!facts)
        return chosen ? std::optional(1.0) : std::nullopt;
    if (pixels)
        *pixels = facts->pixels;
    return chosen ? 1.0 : displayScale(facts->pixels, facts->density);
}

bool uploadsThroughSharedMemory(QSize devicePixels)
{
    const double design = double(kDesignScreen.width()) * kDesignScreen.height();
    // The comparison is by pixel count: 2560 x 1440 (3.69M) exceeds 1.5 × 1920 × 1080 (3.11M).
    return double(devicePixels.width()) * devicePixels.height() > 1.5 * design;
}

bool uploadsArePlain()
{
    // This is computed once per process, at the first call.
    static const bool plain = QGuiApplication::platformName() == QLatin1String("xcb")
            && qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    return plain;
}

} // namespace host
