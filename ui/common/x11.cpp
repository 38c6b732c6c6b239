#include "x11.h"

#include <QtWidgets/QWidget>

#if ZEMBRIK_HAVE_XCB
#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <thread>
#include <utility>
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

// A window's _NET_FRAME_EXTENTS, where it has them: left, right, top, bottom on the wire.
std::optional<QMargins> readFrameExtents(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
            connection, 0, window, atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<QMargins> margins;
    if (reply && xcb_get_property_value_length(reply) == 4 * int(sizeof(std::uint32_t))) {
        const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        margins = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(reply);
    return margins;
}

// Hears the window manager write a window's frame extents, once.
class FrameWatcher : public QObject, public QAbstractNativeEventFilter
{
public:
    FrameWatcher(QWidget *window, std::function<void(const QMargins &)> told)
        : QObject(window)
        , m_connection(connection())
        , m_window(static_cast<xcb_window_t>(window->winId()))
        , m_extents(atom(m_connection, "_NET_FRAME_EXTENTS"))
        , m_told(std::move(told))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~FrameWatcher() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (m_done || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (notify->window != m_window || notify->atom != m_extents)
            return false;
        if (const std::optional<QMargins> margins = readFrameExtents(m_connection, m_window)) {
            m_done = true;
            m_told(*margins);
            deleteLater();
        }
        return false;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_extents;
    std::function<void(const QMargins &)> m_told;
    bool m_done = false;
};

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

std::optional<QMargins> frameExtents(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    return readFrameExtents(c, static_cast<xcb_window_t>(window->winId()));
}

std::optional<QMargins> askFrameExtents(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::vector<xcb_atom_t> supported = supportedByWindowManager(c, screen->root);
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    sendToRoot(c, screen->root, id, request, {});
    xcb_flush(c);
    // The window manager answers by writing the property, at once where it runs; one that is
    // slow to answer costs this wait at most, and the window is centred once shown instead.
    using namespace std::chrono_literals;
    for (auto waited = 0ms; waited < 500ms; waited += 5ms) {
        if (const std::optional<QMargins> margins = readFrameExtents(c, id))
            return margins;
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

void whenFrameTold(QWidget *window, std::function<void(const QMargins &)> told)
{
    if (connection())
        new FrameWatcher(window, std::move(told));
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

std::optional<QMargins> frameExtents(QWidget *)
{
    return std::nullopt;
}

std::optional<QMargins> askFrameExtents(QWidget *)
{
    return std::nullopt;
}

void whenFrameTold(QWidget *, std::function<void(const QMargins &)>) { }

bool activate(QWidget *, std::uint32_t)
{
    return false;
}

#endif

} // namespace zembrik::x11
