#include "activationtoken.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#if ZEMBRIK_HAVE_WAYLAND
// Qt 6.4 makes tokens for its own windows alone, and gives its Wayland connection, seat and the
// serial of the latest input only through its platform interface.
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <xdg-activation-v1-client-protocol.h>

#include <cstring>
#endif

namespace zembrik {

#if ZEMBRIK_HAVE_WAYLAND

namespace {

void *integrationResource(const char *name)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? native->nativeResourceForIntegration(name) : nullptr;
}

wl_surface *surface(QWindow *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native && window && window->handle()
            ? static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window))
            : nullptr;
}

// The compositor's xdg_activation_v1 on an event queue of our own on Qt's connection, so that
// waiting for the compositor's answers never dispatches Qt's events under it.
class Activation
{
public:
    explicit Activation(wl_display *display)
        : m_display(display)
        , m_queue(wl_display_create_queue(display))
        , m_wrapper(static_cast<wl_display *>(wl_proxy_create_wrapper(display)))
    {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(m_wrapper), m_queue);
        m_registry = wl_display_get_registry(m_wrapper);
        wl_registry_add_listener(m_registry, &registryListener, this);
        wl_display_roundtrip_queue(m_display, m_queue);
    }

    ~Activation()
    {
        if (m_activation)
            xdg_activation_v1_destroy(m_activation);
        wl_registry_destroy(m_registry);
        wl_proxy_wrapper_destroy(m_wrapper);
        // Whatever is still to be said goes out before the queue it was sent from is gone.
        wl_display_flush(m_display);
        wl_event_queue_destroy(m_queue);
    }

    Activation(const Activation &) = delete;
    Activation &operator=(const Activation &) = delete;

    xdg_activation_v1 *get() const { return m_activation; }

    QByteArray token(wl_seat *seat, std::uint32_t serial, wl_surface *surface)
    {
        xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(m_activation);
        QByteArray token;
        xdg_activation_token_v1_add_listener(request, &tokenListener, &token);
        if (seat && serial != 0)
            xdg_activation_token_v1_set_serial(request, serial, seat);
        if (surface)
            xdg_activation_token_v1_set_surface(request, surface);
        xdg_activation_token_v1_commit(request);
        // The compositor answers the commit at once, so the token is there after one round
        // trip; a compositor that never answers leaves it empty rather than holding the game.
        wl_display_roundtrip_queue(m_display, m_queue);
        xdg_activation_token_v1_destroy(request);
        return token;
    }

private:
    static void global(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
                       std::uint32_t)
    {
        auto *self = static_cast<Activation *>(data);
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

    wl_display *m_display;
    wl_event_queue *m_queue;
    wl_display *m_wrapper;
    wl_registry *m_registry = nullptr;
    xdg_activation_v1 *m_activation = nullptr;
};

wl_display *display()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
            ? static_cast<wl_display *>(integrationResource("wl_display"))
            : nullptr;
}

} // namespace

QByteArray waylandActivationToken(QWindow *window)
{
    wl_display *connection = display();
    if (!connection)
        return {};
    Activation activation(connection);
    if (!activation.get())
        return {};
    // The serial of the person's latest press, which the compositor checks against the input
    // it gave this program: what makes the token worth honouring.
    const auto serial
            = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(integrationResource("serial")));
    return activation.token(static_cast<wl_seat *>(integrationResource("wl_seat")), serial,
                            surface(window));
}

#else

QByteArray waylandActivationToken(QWindow *)
{
    return {};
}

#endif

} // namespace zembrik
