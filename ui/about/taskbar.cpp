#include "taskbar.h"

#include <QtWidgets/QWidget>

#if defined(Q_OS_WIN)
#include "ui/about/windows/hiddenowner.h"

#include <QtCore/QTimer>
#elif ZEMBRIK_HAVE_XCB
#include <QtGui/QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace zembrik {

#if defined(Q_OS_WIN)

void keepOutOfTaskBar(QWidget *window)
{
    // Qt sets a shown window's owner from its transient parent, which this window has none of,
    // so the hidden owner is given once Qt has shown it.
    QTimer::singleShot(0, window, [window] {
        windows::keepOutOfTaskBar(reinterpret_cast<HWND>(window->winId()));
    });
}

#elif ZEMBRIK_HAVE_XCB

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

} // namespace

void keepOutOfTaskBar(QWidget *window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return; // not on X11: no such hint to give
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The window is not mapped yet, so the state is ours to write; Qt adds its own states to it
    // when it maps the window, and the window manager reads them all then.
    const xcb_atom_t skip = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
}

#else

void keepOutOfTaskBar(QWidget *)
{
    // Neither Windows nor X11: the desktop offers no hint this program knows.
}

#endif

} // namespace zembrik
