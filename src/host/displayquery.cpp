/*
 * Asks the display server about the screen before Qt connects, speaking xcb or libwayland-client
 * directly. platformAboutToStart() predicts which server Qt will use. askX11Display() and
 * askWaylandDisplay() each open their own connection, close it before returning, and give nothing
 * when the server cannot be asked. The Wayland query stores what the listener callbacks report
 * about the first announced output in a stack WaylandOutput.
 */
#include "displayquery.h"

#include <QList>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace host {

QByteArray platformAboutToStart()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    // Only the first choice and its name count: "wayland;xcb" gives "wayland", and "xcb:opt" gives
    // "xcb".
    if (!chosen.isEmpty())
        return chosen.split(';').first().split(':').first();
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    if (session == "wayland") {
        // Qt leaves GNOME's Wayland sessions to X (XWayland) unless told.
        const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toLower()
                + qgetenv("XDG_SESSION_DESKTOP").toLower();
        // Both desktop variables are lowercased and joined, so "ubuntu:GNOME" in either one
        // contains "gnome" and leads to "xcb".
        if (!desktop.contains("gnome"))
            return QByteArrayLiteral("wayland");
    }
    return QByteArrayLiteral("xcb");
}

std::optional<DisplayFacts> askX11Display()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    int number = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // number is the screen that DISPLAY names; the root iterator moves forward that many times,
    // stopping early if the screens run out.
    for (int i = 0; i < number && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t *screen = it.data;
    DisplayFacts facts{QSize(screen->width_in_pixels, screen->height_in_pixels)};
    // The density Qt will draw the screen at, from the resources' Xft.dpi.
    const xcb_get_property_cookie_t cookie = xcb_get_property(
            connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 64 * 1024);
    // The property length is counted in 32-bit units. A line "Xft.dpi: 192" gives a density of
    // 2.0, and if several lines match, the last valid one wins.
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        const QByteArray resources(static_cast<const char *>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
        for (const QByteArray &line : resources.split('\n')) {
            if (line.startsWith("Xft.dpi:")) {
                bool ok = false;
                const double dpi = line.mid(8).trimmed().toDouble(&ok);
                if (ok && dpi > 0)
                    facts.density = dpi / 96.0;
            }
        }
        // The reply is allocated with malloc by xcb, so free() releases it.
        free(reply);
    }
    xcb_disconnect(connection);
    return facts;
}

namespace {

// Filled by the listener callbacks below for the first bound output only.
struct WaylandOutput
{
    wl_output *output = nullptr;
    QSize mode;
    int scale = 1;
    bool turned = false; // a quarter or three-quarter turn swaps the sides
};

void outputGeometry(void *data, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t,
                    const char *, const char *, int32_t transform)
{
    // Odd transform values are the 90 and 270 degree turns, flipped or not.
    static_cast<WaylandOutput *>(data)->turned = transform % 2 == 1;
}
void outputMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    // Only the current mode is kept; other modes the output lists are ignored.
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<WaylandOutput *>(data)->mode = QSize(width, height);
}
void outputDone(void *, wl_output *) { }
void outputScale(void *data, wl_output *, int32_t factor)
{
    // A non-positive scale is treated as 1.
    static_cast<WaylandOutput *>(data)->scale = factor > 0 ? factor : 1;
}
const wl_output_listener kOutputListener{outputGeometry, outputMode, outputDone, outputScale};

void announced(void *data, wl_registry *registry, uint32_t name, const char *interface,
               uint32_t version)
{
    auto *first = static_cast<WaylandOutput *>(data);
    // Only the first wl_output is bound; later announcements are ignored.
    if (first->output || qstrcmp(interface, wl_output_interface.name) != 0)
        return;
    // Version 2 tells the scale; the first version does not.
    first->output = static_cast<wl_output *>(
            wl_registry_bind(registry, name, &wl_output_interface, version >= 2 ? 2 : 1));
    wl_output_add_listener(first->output, &kOutputListener, first);
}
void removed(void *, wl_registry *, uint32_t) { }
const wl_registry_listener kRegistryListener{announced, removed};

} // namespace

std::optional<DisplayFacts> askWaylandDisplay()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    WaylandOutput first;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &first);
    // The globals, then what the output says of itself once bound.
    wl_display_roundtrip(display);
    // The second roundtrip is needed only when an output was bound; it delivers that output's
    // geometry, mode and scale events.
    if (first.output)
        wl_display_roundtrip(display);
    std::optional<DisplayFacts> facts;
    // Without a current mode the result is nothing even though the compositor answered. A turned
    // 1920 x 1080 mode becomes 1080 x 1920.
    if (!first.mode.isEmpty())
        facts = DisplayFacts{first.turned ? first.mode.transposed() : first.mode,
                             double(first.scale)};
    // Teardown runs from the output to the registry to the connection.
    if (first.output)
        wl_output_destroy(first.output);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return facts;
}

} // namespace host
