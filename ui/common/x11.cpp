#include "x11.h"

#include <QtWidgets/QWidget>

#if ZEMBRIK_HAVE_XCB
#include <QtGui/QGuiApplication>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>
#endif

namespace zembrik::x11 {

#if ZEMBRIK_HAVE_XCB

namespace {

xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The requests and hints the window manager says it takes.
std::vector<xcb_atom_t> supportedByWindowManager(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
            connection, 0, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply) {
        const auto *first = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        atoms.assign(first, first + xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)));
    }
    std::free(reply);
    return atoms;
}

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

// A window's CARDINAL property, where it has one.
std::optional<std::uint32_t> cardinal(xcb_connection_t *connection, xcb_window_t window,
                                      xcb_atom_t property)
{
    const xcb_get_property_cookie_t cookie
            = xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<std::uint32_t> value;
    if (reply && xcb_get_property_value_length(reply) == sizeof(std::uint32_t))
        value = *static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

// A request about WINDOW to the window manager, which listens on the root window.
void sendToRoot(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                xcb_atom_t type, std::initializer_list<std::uint32_t> data)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

} // namespace

bool available()
{
    return connection() != nullptr;
}

void keepOutOfTaskBar(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // The window is not mapped yet, so the state is ours to write; Qt adds its own states to it
    // when it maps the window, and the window manager reads them all then.
    const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    xcb_change_property(c, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()),
                        atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(c);
}

bool activate(QWidget *window, std::uint32_t userTime)
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::vector<xcb_atom_t> supported = supportedByWindowManager(c, screen->root);
    const auto takes = [&](const char *name) {
        return std::find(supported.begin(), supported.end(), atom(c, name)) != supported.end();
    };
    if (!takes("_NET_ACTIVE_WINDOW"))
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // A window left on another desktop comes to the person's, as toolkits present a window:
    // window managers give an application's window the focus on the current desktop alone.
    if (takes("_NET_WM_DESKTOP")) {
        const std::optional<std::uint32_t> current
                = cardinal(c, screen->root, atom(c, "_NET_CURRENT_DESKTOP"));
        const std::optional<std::uint32_t> desktop = cardinal(c, id, atom(c, "_NET_WM_DESKTOP"));
        if (current && desktop && *desktop != *current && *desktop != allDesktops)
            sendToRoot(c, screen->root, id, atom(c, "_NET_WM_DESKTOP"), {*current, 1});
    }
    // Qt's own request carries the time of this program's last event, older than the click in
    // the game that asked for the window; the window manager would take it for focus stealing.
    // The 1 says the request comes from an application.
    sendToRoot(c, screen->root, id, atom(c, "_NET_ACTIVE_WINDOW"), {1, userTime});
    xcb_flush(c);
    return true;
}

#else

bool available()
{
    return false;
}

void keepOutOfTaskBar(QWidget *) { }

bool activate(QWidget *, std::uint32_t)
{
    return false;
}

#endif

} // namespace zembrik::x11
