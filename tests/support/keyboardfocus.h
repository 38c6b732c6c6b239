#pragma once

// Whether a window of the test can be given the keyboard. On Wayland only the compositor's seat
// gives a window the keyboard, and a compositor may have no seat at all, or one without a
// keyboard (headless weston has none): there no window is ever activated, and a key sent to a
// window reaches no widget. X11 and the offscreen platform always can. A test function that needs
// the keyboard skips where it cannot have it:
//     if (!keyboardFocusPossible())
//         QSKIP(noKeyboardFocus);

#include <QtGui/QGuiApplication>

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline constexpr const char *noKeyboardFocus
        = "needs the keyboard, and this Wayland compositor has no seat with one";

namespace keyboardfocus_detail {

struct Seats
{
    std::vector<wl_seat *> seats;
    int withKeyboard = 0;
};

inline void capabilities(void *data, wl_seat *, uint32_t caps)
{
    if (caps & WL_SEAT_CAPABILITY_KEYBOARD)
        ++static_cast<Seats *>(data)->withKeyboard;
}

inline void name(void *, wl_seat *, const char *) { }

inline const wl_seat_listener seatListener = {capabilities, name};

inline void global(void *data, wl_registry *registry, uint32_t id, const char *interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) != 0)
        return;
    auto *seat = static_cast<wl_seat *>(wl_registry_bind(registry, id, &wl_seat_interface, 1));
    wl_seat_add_listener(seat, &seatListener, data);
    static_cast<Seats *>(data)->seats.push_back(seat);
}

inline void globalRemove(void *, wl_registry *, uint32_t) { }

inline const wl_registry_listener registryListener = {global, globalRemove};

} // namespace keyboardfocus_detail

// Asks the compositor over a connection of the test's own, to the display Qt's Wayland platform
// uses (WAYLAND_DISPLAY): its seats, and which have a keyboard. Once, the answer kept.
inline bool keyboardFocusPossible()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    static const bool possible = [] {
        wl_display *display = wl_display_connect(nullptr);
        if (!display)
            return false;
        keyboardfocus_detail::Seats seats;
        wl_registry *registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &keyboardfocus_detail::registryListener, &seats);
        wl_display_roundtrip(display); // the globals, and each seat bound
        wl_display_roundtrip(display); // each seat's capabilities
        for (wl_seat *seat : seats.seats)
            wl_seat_destroy(seat);
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return seats.withKeyboard > 0;
    }();
    return possible;
}
