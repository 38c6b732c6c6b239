#include "activationtoken.h"

#include <QtGui/QGuiApplication>

#if ZEMBRIK_HAVE_WAYLAND
#include <wayland-client.h>
#include <xdg-activation-v1-client-protocol.h>

#include <cstdint>
#include <cstring>
#endif

namespace zembrik {

#if ZEMBRIK_HAVE_WAYLAND

namespace {

// A connection of our own to the compositor the program runs on: Qt 6.4's public API gives
// neither its own connection nor the serials of the input it has had. So the token carries no
// click: a compositor that honours only tokens made from the person's input leaves the browser
// where it is, or marks it as wanting attention.
class Connection
{
public:
    Connection()
        : m_display(wl_display_connect(nullptr))
    {
        if (!m_display)
            return;
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &registryListener, this);
        wl_display_roundtrip(m_display);
    }

    ~Connection()
    {
        if (m_activation)
            xdg_activation_v1_destroy(m_activation);
        if (m_registry)
            wl_registry_destroy(m_registry);
        if (m_display)
            wl_display_disconnect(m_display);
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
        xdg_activation_token_v1_commit(request);
        // The compositor answers the commit at once, so the token is there after one round
        // trip; one that does not answer leaves it empty rather than holding the game.
        wl_display_roundtrip(m_display);
        xdg_activation_token_v1_destroy(request);
        return token;
    }

private:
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

    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    xdg_activation_v1 *m_activation = nullptr;
};

} // namespace

QByteArray waylandActivationToken()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    return Connection().token();
}

#else

QByteArray waylandActivationToken()
{
    return {};
}

#endif

} // namespace zembrik
