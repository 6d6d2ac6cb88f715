// A mouse and a keyboard for a Wayland compositor that has none (a headless
// one in a test): a virtual pointer and a virtual keyboard, kept for as long
// as this runs, driven by commands read one per line from standard input.
//
//   move X Y          the pointer to X, Y in the output's pixels
//   click [right] [N] a click (N times; 2 is a double click)
//   press | release   the left button down or up (for drags)
//   key NAME          a key by its keysym name (Return, Escape, Tab, 1, a)
//   type TEXT         every character of TEXT as its key
//   sleep MS          waits
//
// "ready" goes to standard output once both devices exist, "ok" after each
// command has reached the compositor. Needs a compositor that offers the
// virtual pointer and keyboard protocols (wlroots-based ones: sway, cage).
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Between the clicks of a double click: well inside any double-click time.
constexpr std::chrono::milliseconds kClickGap{60};

struct Globals
{
    wl_seat *seat = nullptr;
    wl_output *output = nullptr;
    zwlr_virtual_pointer_manager_v1 *pointers = nullptr;
    zwp_virtual_keyboard_manager_v1 *keyboards = nullptr;
    int width = 0;
    int height = 0;
};

void outputGeometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *,
                    const char *, int32_t)
{
}
void outputMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        static_cast<Globals *>(data)->width = width;
        static_cast<Globals *>(data)->height = height;
    }
}
void outputDone(void *, wl_output *) { }
void outputScale(void *, wl_output *, int32_t) { }
const wl_output_listener kOutputListener{outputGeometry, outputMode, outputDone, outputScale};

void announce(void *data, wl_registry *registry, uint32_t name, const char *interface,
              uint32_t version)
{
    auto *g = static_cast<Globals *>(data);
    const std::string_view which(interface);
    if (which == wl_seat_interface.name && !g->seat) {
        g->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (which == wl_output_interface.name && !g->output) {
        g->output = static_cast<wl_output *>(
                wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
        wl_output_add_listener(g->output, &kOutputListener, g);
    } else if (which == zwlr_virtual_pointer_manager_v1_interface.name) {
        g->pointers = static_cast<zwlr_virtual_pointer_manager_v1 *>(
                wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (which == zwp_virtual_keyboard_manager_v1_interface.name) {
        g->keyboards = static_cast<zwp_virtual_keyboard_manager_v1 *>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}
void forget(void *, wl_registry *, uint32_t) { }
const wl_registry_listener kRegistryListener{announce, forget};

uint32_t now()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The keyboard's layout, and which key (and level) gives a keysym.
class Keys final
{
public:
    Keys()
    {
        m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        m_keymap = xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        m_shift = 1u << xkb_keymap_mod_get_index(m_keymap, XKB_MOD_NAME_SHIFT);
    }
    ~Keys()
    {
        xkb_keymap_unref(m_keymap);
        xkb_context_unref(m_context);
    }
    Keys(const Keys &) = delete;
    Keys &operator=(const Keys &) = delete;

    // The keymap as the protocol takes it: a file of the text with its NUL.
    bool send(zwp_virtual_keyboard_v1 *keyboard) const
    {
        char *text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        if (!text)
            return false;
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
        std::free(text);
        if (written)
            zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                           static_cast<uint32_t>(size));
        if (fd >= 0)
            close(fd);
        return written;
    }

    // The evdev code and the modifiers for a keysym; code 0 when none gives it.
    std::pair<uint32_t, uint32_t> find(xkb_keysym_t sym) const
    {
        for (xkb_keycode_t code = xkb_keymap_min_keycode(m_keymap);
             code <= xkb_keymap_max_keycode(m_keymap); ++code) {
            for (xkb_level_index_t level = 0; level < 2; ++level) {
                const xkb_keysym_t *syms = nullptr;
                const int n = xkb_keymap_key_get_syms_by_level(m_keymap, code, 0, level, &syms);
                if (n > 0 && syms[0] == sym)
                    return {code - 8, level ? m_shift : 0};
            }
        }
        return {0, 0};
    }

private:
    xkb_context *m_context = nullptr;
    xkb_keymap *m_keymap = nullptr;
    uint32_t m_shift = 0;
};

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot connect to the Wayland display\n");
        return 1;
    }
    Globals g;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &g);
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!g.seat || !g.pointers || !g.keyboards || g.width <= 0) {
        std::fprintf(stderr, "the compositor offers no seat, output or virtual devices\n");
        return 1;
    }
    Keys keys;
    zwlr_virtual_pointer_v1 *pointer
            = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers, g.seat);
    zwp_virtual_keyboard_v1 *keyboard
            = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards, g.seat);
    if (!keys.send(keyboard)) {
        std::fprintf(stderr, "cannot make the keymap\n");
        return 1;
    }
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    const auto button = [&](uint32_t which, bool down) {
        zwlr_virtual_pointer_v1_button(pointer, now(), which,
                                       down ? WL_POINTER_BUTTON_STATE_PRESSED
                                            : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
    };
    const auto key = [&](xkb_keysym_t sym) {
        const auto [code, mods] = keys.find(sym);
        if (!code)
            return false;
        zwp_virtual_keyboard_v1_modifiers(keyboard, mods, 0, 0, 0);
        zwp_virtual_keyboard_v1_key(keyboard, now(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_key(keyboard, now(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
        if (mods)
            zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
        wl_display_roundtrip(display);
        return true;
    };

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        bool understood = true;
        if (command == "move") {
            int x = 0, y = 0;
            in >> x >> y;
            zwlr_virtual_pointer_v1_motion_absolute(
                    pointer, now(), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                    static_cast<uint32_t>(g.width), static_cast<uint32_t>(g.height));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "click") {
            std::string word;
            uint32_t which = BTN_LEFT;
            int count = 1;
            while (in >> word) {
                if (word == "right")
                    which = BTN_RIGHT;
                else
                    count = std::max(1, std::atoi(word.c_str()));
            }
            for (int i = 0; i < count; ++i) {
                button(which, true);
                button(which, false);
                wl_display_roundtrip(display);
                if (i + 1 < count)
                    std::this_thread::sleep_for(kClickGap);
            }
        } else if (command == "press" || command == "release") {
            button(BTN_LEFT, command == "press");
        } else if (command == "key") {
            std::string name;
            in >> name;
            understood = key(xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS));
        } else if (command == "type") {
            std::string text;
            std::getline(in >> std::ws, text);
            for (const char c : text)
                understood = key(xkb_utf32_to_keysym(static_cast<unsigned char>(c))) && understood;
        } else if (command == "sleep") {
            int ms = 0;
            in >> ms;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        } else if (!command.empty()) {
            understood = false;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "the compositor went away\n");
            return 1;
        }
        if (understood)
            std::printf("ok\n");
        else
            std::printf("not understood: %s\n", line.c_str());
        std::fflush(stdout);
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
