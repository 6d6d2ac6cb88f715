#include "displayscale.h"

#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>

namespace host {

double displayScale(QSize devicePixels, double densityScale)
{
    if (devicePixels.isEmpty())
        return 1.0;
    const double ratio = std::min(double(devicePixels.width()) / kDesignScreen.width(),
                                  double(devicePixels.height()) / kDesignScreen.height());
    if (ratio < 1.5)
        return 1.0;
    const double wanted = std::floor(ratio * 4) / 4;
    const double density = densityScale > 0 ? densityScale : 1.0;
    return std::max(1.0, wanted / density);
}

double displayScale(const QScreen *screen)
{
    if (!screen || qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        || qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        return 1.0;
    const double ratio = screen->devicePixelRatio();
    return displayScale((QSizeF(screen->geometry().size()) * ratio).toSize(), ratio);
}

std::optional<double> displayScaleBeforeStart(QSize *pixels)
{
    const bool chosen = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
            || qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return std::nullopt;
    if (qEnvironmentVariableIsEmpty("DISPLAY")
        || (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        return chosen ? std::optional(1.0) : std::nullopt;
    int number = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return chosen ? std::optional(1.0) : std::nullopt;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t *screen = it.data;
    const QSize size(screen->width_in_pixels, screen->height_in_pixels);
    if (pixels)
        *pixels = size;
    if (chosen) {
        xcb_disconnect(connection);
        return 1.0;
    }
    // The density Qt will draw the screen at, from the resources' Xft.dpi.
    double density = 1.0;
    const xcb_get_property_cookie_t cookie = xcb_get_property(
            connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 64 * 1024);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        const QByteArray resources(static_cast<const char *>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
        for (const QByteArray &line : resources.split('\n')) {
            if (line.startsWith("Xft.dpi:")) {
                bool ok = false;
                const double dpi = line.mid(8).trimmed().toDouble(&ok);
                if (ok && dpi > 0)
                    density = dpi / 96.0;
            }
        }
        free(reply);
    }
    xcb_disconnect(connection);
    return displayScale(size, density);
}

bool uploadsThroughSharedMemory(QSize devicePixels)
{
    const double design = double(kDesignScreen.width()) * kDesignScreen.height();
    return double(devicePixels.width()) * devicePixels.height() > 1.5 * design;
}

bool uploadsArePlain()
{
    static const bool plain = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    return plain;
}

} // namespace host
