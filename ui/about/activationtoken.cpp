#include "activationtoken.h"

#include <QtGui/QGuiApplication>

#if ZEMBRIK_HAVE_KWAYLANDEXTRAS
#include <KWaylandExtras>
#include <QtCore/QTimer>
#include <QtGui/QWindow>

#include <memory>
#include <utility>
#endif

#if ZEMBRIK_HAVE_WAYLAND
#include <wayland-client.h>
#include <xdg-activation-v1-client-protocol.h>

#include <cstdint>
#include <cstring>
#endif

namespace zembrik {

#if ZEMBRIK_HAVE_WAYLAND

namespace {

// The click the token is for: Qt's own connection, with the seat and serial of the input it had
// last, so that the compositor can tell the request comes from the person. Qt 6.4's public API
// gives none of it; there the game asks over a connection of its own and the token carries no
// click, which a compositor that honours only tokens made from input may refuse (it leaves the
// browser where it is, or marks it as wanting attention).
struct Click
{
    wl_display *display = nullptr; // none: ask over a connection of our own
    wl_seat *seat = nullptr;
    std::uint32_t serial = 0;
};

Click lastClick()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (auto *wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>())
        return {wayland->display(), wayland->lastInputSeat(), wayland->lastInputSerial()};
#endif
    return {};
}

class Connection
{
public:
    explicit Connection(const Click &click)
        : m_click(click)
    {
        if (click.display) {
            // A queue of our own on Qt's connection: our round trips dispatch none of Qt's
            // events, and Qt's dispatching none of ours.
            m_display = click.display;
            m_queue = wl_display_create_queue(m_display);
            m_wrapper = static_cast<wl_display *>(wl_proxy_create_wrapper(m_display));
            wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(m_wrapper), m_queue);
        } else {
            m_ownDisplay = wl_display_connect(nullptr);
            m_display = m_ownDisplay;
        }
        if (!m_display)
            return;
        m_registry = wl_display_get_registry(m_wrapper ? m_wrapper : m_display);
        wl_registry_add_listener(m_registry, &registryListener, this);
        roundtrip();
    }

    ~Connection()
    {
        if (m_activation)
            xdg_activation_v1_destroy(m_activation);
        if (m_registry)
            wl_registry_destroy(m_registry);
        if (m_wrapper)
            wl_proxy_wrapper_destroy(m_wrapper);
        if (m_queue)
            wl_event_queue_destroy(m_queue);
        if (m_ownDisplay)
            wl_display_disconnect(m_ownDisplay);
    }

    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QByteArray token()
    {
        if (!m_activation)
            return {};
        xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(m_activation);
        QByteArray token;
        xdg_activation_token_v1_add_listener(request, &tokenListener, &token);
        if (m_click.seat)
            xdg_activation_token_v1_set_serial(request, m_click.serial, m_click.seat);
        xdg_activation_token_v1_commit(request);
        // The compositor answers the commit at once, so the token is there after one round
        // trip; one that does not answer leaves it empty rather than holding the game.
        roundtrip();
        xdg_activation_token_v1_destroy(request);
        return token;
    }

private:
    void roundtrip()
    {
        if (m_queue)
            wl_display_roundtrip_queue(m_display, m_queue);
        else
            wl_display_roundtrip(m_display);
    }

    static void global(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
                       std::uint32_t)
    {
        auto *self = static_cast<Connection *>(data);
        if (!self->m_activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
            self->m_activation = static_cast<xdg_activation_v1 *>(
                    wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
    static void globalRemove(void *, wl_registry *, std::uint32_t) { }
    static void done(void *data, xdg_activation_token_v1 *, const char *token)
    {
        *static_cast<QByteArray *>(data) = token;
    }

    static constexpr wl_registry_listener registryListener {global, globalRemove};
    static constexpr xdg_activation_token_v1_listener tokenListener {done};

    const Click m_click;
    wl_display *m_ownDisplay = nullptr;
    wl_display *m_display = nullptr;
    wl_event_queue *m_queue = nullptr;
    wl_display *m_wrapper = nullptr;
    wl_registry *m_registry = nullptr;
    xdg_activation_v1 *m_activation = nullptr;
};

} // namespace

namespace {

// The token for the program's last input, asked for with no surface.
QByteArray waylandActivationToken()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    return Connection(lastClick()).token();
}

} // namespace

#else

namespace {
QByteArray waylandActivationToken()
{
    return {};
}
} // namespace

#endif

#if ZEMBRIK_HAVE_KWAYLANDEXTRAS

// KDE's KWindowSystem asks with the clicked window's surface as well as the click: sway, mutter
// and KWin grant a token that names neither the surface the person is using nor its input,
// which is all Qt's public API can make, only as a mark of attention.
void requestWaylandActivationToken(QWindow *window, QObject *context,
                                   std::function<void(const QByteArray &)> done)
{
    if (!window || !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        done(waylandActivationToken());
        return;
    }
    // The answer comes as a signal for every request of the program, told apart by serial. A
    // compositor that never answers gets a moment, and the browser then comes without a token.
    struct Request
    {
        std::function<void(const QByteArray &)> done;
        QMetaObject::Connection answer;
        void finish(const QByteArray &token)
        {
            QObject::disconnect(answer); // lets go of the request
            std::exchange(done, nullptr)(token);
        }
    };
    constexpr int answerTime = 1000; // ms
    const quint32 serial = KWaylandExtras::lastInputSerial(window);
    auto request = std::make_shared<Request>();
    request->done = std::move(done);
    request->answer
            = QObject::connect(KWaylandExtras::self(), &KWaylandExtras::xdgActivationTokenArrived,
                               context, [request, serial](int answered, const QString &token) {
                                   if (quint32(answered) == serial)
                                       request->finish(token.toLatin1());
                               });
    QTimer::singleShot(answerTime, context, [request = std::weak_ptr<Request>(request)] {
        if (const auto unanswered = request.lock())
            unanswered->finish({});
    });
    KWaylandExtras::requestXdgActivationToken(window, serial, QGuiApplication::desktopFileName());
}

#else

void requestWaylandActivationToken(QWindow *, QObject *,
                                   std::function<void(const QByteArray &)> done)
{
    done(waylandActivationToken());
}

#endif

} // namespace zembrik
