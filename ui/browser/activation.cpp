#include "activation.h"

#include "ui/common/x11.h"

#include <QtCore/QByteArray>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

namespace zembrik {

namespace {

// The click's server time, from a startup id of the form "..._TIME1234".
std::uint32_t userTime(const QByteArray &activation)
{
    const qsizetype at = activation.lastIndexOf("_TIME");
    return at < 0 ? 0 : activation.mid(at + 5).toUInt();
}

void activate(QWidget *window, const QByteArray &activation)
{
    if (x11::activate(window, userTime(activation)))
        return;
    // Qt's Wayland plugin hands the compositor the token it finds here when it activates a
    // window, and takes it out again.
    if (!activation.isEmpty()
        && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activation);
    window->activateWindow();
}

// Activates the window once it is on the screen.
class ActivateWhenExposed : public QObject
{
public:
    ActivateWhenExposed(QWidget *window, const QByteArray &activation)
        : QObject(window)
        , m_window(window)
        , m_activation(activation)
    {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            activate(m_window, m_activation);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    QByteArray m_activation;
};

} // namespace

void bringForward(QWidget *window, const QByteArray &activation)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    activate(window, activation);
}

void bringForwardOnceShown(QWidget *window, const QByteArray &activation)
{
    if (window->windowHandle() && window->windowHandle()->isExposed())
        activate(window, activation);
    else
        new ActivateWhenExposed(window, activation);
}

} // namespace zembrik
