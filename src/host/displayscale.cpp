#include "displayscale.h"

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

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

namespace {

struct Free
{
    void operator()(void *p) const { std::free(p); }
};

// Xft.dpi from the root window's resource string, 0 when it is not set.
double xftDpi(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_get_property_cookie_t cookie
            = xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 16384);
    std::unique_ptr<xcb_get_property_reply_t, Free> reply(
            xcb_get_property_reply(c, cookie, nullptr));
    if (!reply)
        return 0;
    const QByteArray resources(static_cast<const char *>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()));
    for (const QByteArray &line : resources.split('\n')) {
        if (line.startsWith("Xft.dpi:"))
            return line.mid(8).trimmed().toDouble();
    }
    return 0;
}

} // namespace

double chooseDisplayScale()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return 1.0;
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        || qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        return 1.0;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return 1.0;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    double factor = 1.0;
    if (it.rem) {
        const QSize pixels(it.data->width_in_pixels, it.data->height_in_pixels);
        const double dpi = xftDpi(c, it.data->root);
        factor = displayScale(pixels, dpi > 0 ? dpi / 96.0 : 1.0);
    }
    xcb_disconnect(c);
    if (factor != 1.0)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    return factor;
}

} // namespace host
