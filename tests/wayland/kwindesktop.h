#pragma once

// The desktop of a headless KWin (tests/support/on_kwin.sh) as a person meets it: the windows,
// read through the protocol Plasma's task bar uses (org_kde_plasma_window_management), which
// also gives every title as the task bar shows it; the screen, from KWin's screenshot service
// (KWin 5) or from the X server whose window KWin draws its output into (KWin 6); and KWin's
// own log, which says why it refuses to bring a window forward.

#include "seatdesktop.h"

#include "plasma-window-management-client-protocol.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QTemporaryFile>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusUnixFileDescriptor>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace kwin {

using seat::Shot;
using seat::Window;

class KwinDesktop : public seat::Desktop
{
public:
    KwinDesktop()
    {
        m_display = wl_display_connect(nullptr);
        if (!m_display)
            return;
        wl_registry *registry = wl_display_get_registry(m_display);
        static const wl_registry_listener listener {&KwinDesktop::global, &KwinDesktop::gone};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip(m_display);
        if (m_manager) {
            wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy *>(m_manager),
                                    &KwinDesktop::managerEvent, nullptr, this);
        }
        wl_display_roundtrip(m_display);
        wl_display_roundtrip(m_display); // each window's state, asked for in the first
        if (const QByteArray screen = qgetenv("KWIN_SCREEN"); !screen.isEmpty())
            m_screen = xcb_connect(screen.constData(), nullptr);
    }
    ~KwinDesktop() override
    {
        if (m_screen)
            xcb_disconnect(m_screen);
        if (m_display)
            wl_display_disconnect(m_display);
    }

    /// Whether it reads the windows, and the screen.
    bool isReady() const
    {
        return m_display && m_manager && (!m_screen || !xcb_connection_has_error(m_screen));
    }

    QList<Window> windows() override
    {
        update();
        QList<Window> found;
        for (const State &s : std::as_const(m_windows)) {
            if (!s.mapped || s.title.isNull())
                continue;
            Window w;
            w.id = s.id;
            w.pid = s.pid;
            w.title = s.title;
            w.rect = s.client.isValid() ? s.client : s.frame.adjusted(0, titleBarHeight(), 0, 0);
            w.focused = s.flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
            w.minimised = s.flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;
            w.urgent = s.flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_DEMANDS_ATTENTION;
            w.visible = !w.minimised;
            w.maximised = s.flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MAXIMIZED;
            found << w;
        }
        return found;
    }

    bool tellsMaximised() const override { return true; }

    // Its decoration draws the boxes that KWin says the window has.
    std::optional<TitleBar> titleBar(const Window &w) override
    {
        update();
        const auto found = m_windows.constFind(w.id);
        if (found == m_windows.cend())
            return std::nullopt;
        const uint32_t flags = found->flags;
        TitleBar bar;
        bar.minimise = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZABLE;
        bar.maximise = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MAXIMIZABLE;
        bar.close = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_CLOSEABLE;
        bar.inTaskBar = !(flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_SKIPTASKBAR);
        return bar;
    }

    bool close(const Window &w) override
    {
        org_kde_plasma_window *window = find(w.id);
        if (window)
            org_kde_plasma_window_close(window);
        return window && wl_display_roundtrip(m_display) >= 0;
    }

    bool minimise(const Window &w) override
    {
        return setState(w, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED);
    }
    bool activateFromTheTaskBar(const Window &w) override
    {
        return setState(w, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
    }

    // No wallpaper without Plasma's shell.
    QRgb background() const override { return qRgb(0, 0, 0); }

    Shot screenshot(const QRect &area = {}) override
    {
        const QRect wanted = area.isValid() ? area : QRect(0, 0, 1024, 768);
        return {m_screen ? fromX(wanted) : fromKwin(wanted), wanted.topLeft()};
    }

    bool watchTitles() override
    {
        update();
        m_changes.clear();
        m_watching = true;
        return isReady();
    }
    QStringList titles(const QRegularExpression &firstTitle) override
    {
        update();
        QStringList shown;
        for (const auto &[id, title] : std::as_const(m_changes)) {
            if (firstTitle.match(m_firstTitles.value(id)).hasMatch())
                shown << title;
        }
        return shown;
    }

    // KWin grants a token only for the surface of the active window, and refuses to activate a
    // window for any other.
    bool activatesWithoutTheClickedSurface() override { return false; }
    bool activatesAnyWindowOfTheActiveProgram() override { return false; }
    bool saidItRefusedActivation() override
    {
        QFile log(qEnvironmentVariable("KWIN_LOG"));
        if (!log.open(QIODevice::ReadOnly))
            return false;
        // From the end of the last refusal it said, so that none is counted twice.
        log.seek(m_logRead);
        const QByteArray said = log.readAll();
        const qsizetype refusal = std::max(said.lastIndexOf("Cannot grant a token"),
                                           said.lastIndexOf("Refusing to activate"));
        if (refusal < 0)
            return false;
        const qsizetype end = said.indexOf('\n', refusal);
        qInfo("KWin said: %s", said.mid(refusal, end < 0 ? -1 : end - refusal).constData());
        m_logRead += refusal + 1;
        return true;
    }

private:
    struct State
    {
        qint64 id = 0;
        org_kde_plasma_window *window = nullptr;
        QString title; // null until KWin says it
        qint64 pid = 0;
        uint32_t flags = 0;
        QRect frame;
        QRect client; // where KWin says (KWin 6)
        bool mapped = true;
    };

    static void gone(void *, wl_registry *, uint32_t) { }
    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t version)
    {
        auto *self = static_cast<KwinDesktop *>(data);
        if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) == 0) {
            self->m_managerVersion = std::min<uint32_t>(
                    version, uint32_t(org_kde_plasma_window_management_interface.version));
            self->m_manager = static_cast<org_kde_plasma_window_management *>(
                    wl_registry_bind(registry, name, &org_kde_plasma_window_management_interface,
                                     self->m_managerVersion));
        }
    }

    // Events are taken by name, whichever version of the protocol each side knows.
    static int managerEvent(const void *, void *target, uint32_t, const wl_message *message,
                            wl_argument *arguments)
    {
        auto *self = static_cast<KwinDesktop *>(
                wl_proxy_get_user_data(static_cast<wl_proxy *>(target)));
        org_kde_plasma_window *window = nullptr;
        if (std::strcmp(message->name, "window_with_uuid") == 0) {
            window = org_kde_plasma_window_management_get_window_by_uuid(self->m_manager,
                                                                         arguments[1].s);
        } else if (std::strcmp(message->name, "window") == 0
                   && self->m_managerVersion
                           < ORG_KDE_PLASMA_WINDOW_MANAGEMENT_WINDOW_WITH_UUID_SINCE_VERSION) {
            window = org_kde_plasma_window_management_get_window(self->m_manager, arguments[0].u);
        }
        if (window) {
            State state;
            state.id = ++self->m_lastId;
            state.window = window;
            self->m_windows.insert(state.id, state);
            wl_proxy_set_user_data(reinterpret_cast<wl_proxy *>(window), self);
            wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy *>(window), &KwinDesktop::windowEvent,
                                    reinterpret_cast<void *>(state.id), self);
        }
        return 0;
    }

    static int windowEvent(const void *implementation, void *target, uint32_t,
                           const wl_message *message, wl_argument *arguments)
    {
        auto *self = static_cast<KwinDesktop *>(
                wl_proxy_get_user_data(static_cast<wl_proxy *>(target)));
        const auto id = qint64(reinterpret_cast<quintptr>(implementation));
        const auto found = self->m_windows.find(id);
        if (found == self->m_windows.end())
            return 0;
        State &s = *found;
        const char *name = message->name;
        if (std::strcmp(name, "title_changed") == 0) {
            s.title = QString::fromUtf8(arguments[0].s);
            if (!self->m_firstTitles.contains(id))
                self->m_firstTitles.insert(id, s.title);
            if (self->m_watching && !s.title.isEmpty()
                && (self->m_changes.isEmpty()
                    || self->m_changes.constLast() != std::pair(id, s.title)))
                self->m_changes.append({id, s.title});
        } else if (std::strcmp(name, "state_changed") == 0) {
            s.flags = arguments[0].u;
        } else if (std::strcmp(name, "geometry") == 0) {
            s.frame = QRect(arguments[0].i, arguments[1].i, int(arguments[2].u),
                            int(arguments[3].u));
        } else if (std::strcmp(name, "client_geometry") == 0) {
            s.client = QRect(arguments[0].i, arguments[1].i, int(arguments[2].u),
                             int(arguments[3].u));
        } else if (std::strcmp(name, "pid_changed") == 0) {
            s.pid = arguments[0].u;
        } else if (std::strcmp(name, "unmapped") == 0) {
            org_kde_plasma_window_destroy(s.window);
            self->m_windows.erase(found);
        }
        return 0;
    }

    // How far below the top of a window's frame its client area begins: the height of Plasma's
    // title bar, which follows the desktop's font, where Breeze draws no other border (KWin 5).
    // The same for every window; KWin 5's protocol does not tell it, so it is asked of KWin's
    // scripting once the first window is there. KWin 6 tells each window's client area.
    int titleBarHeight()
    {
        if (m_titleBar >= 0 || m_windows.isEmpty())
            return std::max(m_titleBar, 0);
        QTemporaryFile script(QDir::tempPath() + QStringLiteral("/zembrik-XXXXXX.js"));
        if (!script.open())
            return 0;
        // KWin 5 lists its windows as clients, KWin 6 as windows.
        script.write(
                "const windows = workspace.clientList ? workspace.clientList()"
                " : workspace.windowList();\n"
                "for (const w of windows)\n"
                "    print('zembrik-title-bar ' + (w.bufferGeometry.y - w.frameGeometry.y));\n");
        script.close();
        const auto scripting = [](const QString &method, const QVariantList &arguments) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                    QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                    QStringLiteral("org.kde.kwin.Scripting"), method);
            call.setArguments(arguments);
            return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
        };
        const QString name = QStringLiteral("zembrik-title-bar");
        QFile log(qEnvironmentVariable("KWIN_LOG"));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        const qint64 from = log.size();
        if (scripting(QStringLiteral("loadScript"), {script.fileName(), name})
            && scripting(QStringLiteral("start"), {})) {
            static const QRegularExpression said(QStringLiteral("zembrik-title-bar (\\d+)"));
            QElapsedTimer waited;
            waited.start();
            while (m_titleBar < 0 && waited.elapsed() < 5000) {
                log.seek(from);
                const QRegularExpressionMatch height = said.match(QString::fromUtf8(log.readAll()));
                if (height.hasMatch())
                    m_titleBar = height.captured(1).toInt();
                else
                    QThread::msleep(20);
            }
        }
        scripting(QStringLiteral("unloadScript"), {name});
        if (m_titleBar < 0)
            qWarning("KWin did not say how high its title bars are");
        return std::max(m_titleBar, 0);
    }

    // Takes in what KWin said since the last time.
    void update()
    {
        if (m_display)
            wl_display_roundtrip(m_display);
    }

    bool setState(const Window &w, uint32_t state)
    {
        org_kde_plasma_window *window = find(w.id);
        if (window)
            org_kde_plasma_window_set_state(window, state, state);
        return window && wl_display_roundtrip(m_display) >= 0;
    }

    org_kde_plasma_window *find(qint64 id)
    {
        update();
        const auto found = m_windows.constFind(id);
        return found == m_windows.cend() ? nullptr : found->window;
    }

    // KWin writes the picture into a pipe while it answers the call, four bytes a pixel at the
    // output's scale, 1. The call keeps a copy of the pipe's end open here: the picture ends once
    // it is all there, not at the end of the pipe.
    QImage fromKwin(const QRect &area)
    {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return {};
        QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureArea"));
        const QVariantMap options {{QStringLiteral("include-cursor"), false},
                                   {QStringLiteral("native-resolution"), true}};
        call << area.x() << area.y() << uint(area.width()) << uint(area.height()) << options
             << QVariant::fromValue(QDBusUnixFileDescriptor(pipe[1]));
        QDBusPendingReply<QVariantMap> reply = QDBusConnection::sessionBus().asyncCall(call);
        ::close(pipe[1]);
        const qsizetype size = qsizetype(area.width()) * area.height() * 4;
        QByteArray data;
        char buffer[65536];
        while (data.size() < size) {
            pollfd ready {pipe[0], POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0)
                break;
            const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            data.append(buffer, n);
        }
        ::close(pipe[0]);
        reply.waitForFinished();
        if (reply.isError()) {
            qWarning("KWin took no screenshot: %s", qPrintable(reply.error().message()));
            return {};
        }
        const QVariantMap result = reply.value();
        const int width = result.value(QStringLiteral("width")).toInt();
        const int height = result.value(QStringLiteral("height")).toInt();
        const int stride = result.value(QStringLiteral("stride")).toInt();
        const auto format = QImage::Format(result.value(QStringLiteral("format")).toInt());
        if (data.size() < qsizetype(stride) * height) {
            qWarning("KWin's screenshot ended early");
            return {};
        }
        return QImage(reinterpret_cast<const uchar *>(data.constData()), width, height, stride,
                      format)
                .convertToFormat(QImage::Format_RGB32);
    }

    // The output fills the X server's screen, from its top-left corner.
    QImage fromX(const QRect &area)
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_screen)).data;
        xcb_get_image_reply_t *reply = xcb_get_image_reply(
                m_screen,
                xcb_get_image(m_screen, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(area.x()),
                              int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()),
                              ~0u),
                nullptr);
        if (!reply)
            return {};
        // A 24-bit screen has 32 bits a pixel, blue first: Qt's RGB32 on this machine.
        QImage image(xcb_get_image_data(reply), area.width(), area.height(), QImage::Format_RGB32);
        image = image.copy();
        free(reply);
        return image;
    }

    wl_display *m_display = nullptr;
    org_kde_plasma_window_management *m_manager = nullptr;
    uint32_t m_managerVersion = 0;
    xcb_connection_t *m_screen = nullptr;
    qint64 m_lastId = 0;
    QMap<qint64, State> m_windows; // in the order they opened
    QHash<qint64, QString> m_firstTitles;
    QList<std::pair<qint64, QString>> m_changes;
    bool m_watching = false;
    qint64 m_logRead = 0;
    int m_titleBar = -1;
};

} // namespace kwin
