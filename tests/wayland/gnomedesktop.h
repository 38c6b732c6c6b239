#pragma once

// The desktop of a headless mutter (tests/support/on_mutter.sh), GNOME's compositor without its
// shell, as a person meets it. Mutter alone keeps no list of windows to ask, so the windows are
// read as a screen reader reads them, over the accessibility bus (AT-SPI): each program's windows
// with their titles, which of them the compositor has activated (the toolkit's "active" state
// follows the keyboard focus the compositor gives it), and their controls, placed within the
// window. What mutter decides for a window without telling it, such as marking it as needing
// attention, is read from mutter's own account of its focus decisions (its debug log). The seat's
// pointer and keyboard are mutter's remote-desktop session, so every event reaches the programs
// from the compositor, with its serials.

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <QtTest/QTest>

#include <xkbcommon/xkbcommon.h>

#include <limits>

namespace gnome {

/// The output on_mutter.sh gives mutter.
inline constexpr QRect screen {0, 0, 1024, 768};
/// Mutter draws no decoration around a Wayland window (it offers no protocol for one), so the
/// toolkit draws its own around the window's content: Qt's plain title bar, which on_mutter.sh
/// chooses on every Qt release.
inline constexpr QMargins titleBar {3, 30, 3, 3};

namespace detail {

inline QDBusMessage call(const QDBusConnection &bus, const QString &service, const QString &path,
                         const QString &interface, const QString &method,
                         const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 10000);
}

inline bool succeeded(const QDBusMessage &reply, const char *what)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    qWarning("%s: %s", what, qPrintable(reply.errorMessage()));
    return false;
}

} // namespace detail

/// An object on the accessibility bus: a program, one of its windows, or a control.
class Accessible
{
public:
    enum State { Active = 1, Showing = 25 }; // AT-SPI's numbers

    Accessible() = default;
    Accessible(const QDBusConnection &bus, const QString &service, const QString &path)
        : m_bus(bus)
        , m_service(service)
        , m_path(path)
    { }

    bool isValid() const { return !m_service.isEmpty(); }

    QString name() const { return property(QStringLiteral("Name")).toString(); }
    QString description() const { return property(QStringLiteral("Description")).toString(); }
    QString role() const
    {
        const QDBusMessage reply = accessible(QStringLiteral("GetRoleName"));
        return reply.arguments().value(0).toString();
    }
    bool has(State state) const
    {
        const QDBusMessage reply = accessible(QStringLiteral("GetState"));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return false;
        QList<uint> words;
        reply.arguments().value(0).value<QDBusArgument>() >> words;
        return words.value(state / 32) & (1u << (state % 32));
    }
    /// Where the toolkit puts it. Qt knows no window's place on a Wayland screen, so only the
    /// place relative to its window's own counts.
    QRect extents() const
    {
        const QDBusMessage reply
                = detail::call(m_bus, m_service, m_path, QStringLiteral("org.a11y.atspi.Component"),
                               QStringLiteral("GetExtents"), {QVariant::fromValue(uint(0))});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        int x = 0, y = 0, width = 0, height = 0;
        const QDBusArgument rect = reply.arguments().value(0).value<QDBusArgument>();
        rect.beginStructure();
        rect >> x >> y >> width >> height;
        rect.endStructure();
        return QRect(x, y, width, height);
    }
    QList<Accessible> children() const
    {
        QList<Accessible> found;
        const QDBusMessage reply = accessible(QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return found;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            found << Accessible(m_bus, service, path.path());
        }
        list.endArray();
        return found;
    }
    /// The first of its descendants with the role and, where given, the name, depth first.
    Accessible find(const QString &role, const QString &name = {}) const
    {
        for (const Accessible &child : children()) {
            if (child.role() == role && (name.isNull() || child.name() == name))
                return child;
            if (const Accessible below = child.find(role, name); below.isValid())
                return below;
        }
        return {};
    }
    /// Every one of its descendants with the role.
    QList<Accessible> findAll(const QString &role) const
    {
        QList<Accessible> found;
        for (const Accessible &child : children()) {
            if (child.role() == role)
                found << child;
            found << child.findAll(role);
        }
        return found;
    }

private:
    QDBusMessage accessible(const QString &method) const
    {
        return detail::call(m_bus, m_service, m_path, QStringLiteral("org.a11y.atspi.Accessible"),
                            method);
    }
    QVariant property(const QString &name) const
    {
        const QDBusMessage reply = detail::call(
                m_bus, m_service, m_path, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Get"), {QStringLiteral("org.a11y.atspi.Accessible"), name});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QDBusConnection m_bus {QString()};
    QString m_service;
    QString m_path;
};

/// A window on the screen, with the place of its frame: its title bar's top-left corner.
struct Window
{
    Accessible accessible;
    QPoint frame;

    bool isValid() const { return accessible.isValid(); }
    /// The middle of a control's extents, in screen coordinates.
    QPoint toScreen(const QRect &extents) const
    {
        return frame + QPoint(titleBar.left(), titleBar.top()) + extents.center()
                - accessible.extents().topLeft();
    }
    QPoint toScreen(const Accessible &control) const { return toScreen(control.extents()); }
    /// The size of the window as the compositor has it, title bar and borders included.
    QSize frameSize() const { return accessible.extents().size().grownBy(titleBar); }
    /// The close box of Qt's title bar: the right-most of its 18-pixel buttons, 8 pixels in
    /// from the right, in the middle of the bar's height.
    QPoint closeBox() const
    {
        return frame + QPoint(frameSize().width() - 8 - 18 / 2, titleBar.top() / 2);
    }
};

/// A window as mutter opens it: in the middle of the screen (on_mutter.sh asks for that).
inline Window centred(const Accessible &window)
{
    Window placed {window, {}};
    const QSize size = placed.frameSize();
    placed.frame
            = QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
    return placed;
}

/// The accessibility bus of the session, which the programs join once it is turned on.
class AccessibilityBus
{
public:
    AccessibilityBus()
    {
        const QDBusMessage reply
                = detail::call(QDBusConnection::sessionBus(), QStringLiteral("org.a11y.Bus"),
                               QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
                               QStringLiteral("GetAddress"));
        if (detail::succeeded(reply, "no accessibility bus"))
            m_bus = QDBusConnection::connectToBus(reply.arguments().value(0).toString(),
                                                  QStringLiteral("accessibility"));
    }
    bool isConnected() const { return m_bus.isConnected(); }

    /// The windows of the program of that name, in the order the program made them.
    QList<Accessible> windows(const QString &program) const
    {
        const Accessible root(m_bus, QStringLiteral("org.a11y.atspi.Registry"),
                              QStringLiteral("/org/a11y/atspi/accessible/root"));
        QList<Accessible> found;
        for (const Accessible &application : root.children()) {
            if (application.name() == program)
                found << application.children();
        }
        return found;
    }
    /// The first shown window of the program whose title matches, or an invalid one.
    Accessible window(const QString &program, const QRegularExpression &title) const
    {
        for (const Accessible &w : windows(program)) {
            if (title.match(w.name()).hasMatch() && w.has(Accessible::Showing))
                return w;
        }
        return {};
    }

private:
    QDBusConnection m_bus {QString()};
};

/// What mutter says of its decisions and of each frame it draws (MUTTER_LOG, written with
/// MUTTER_DEBUG=focus,window-ops,backend), read as it is written. Mutter names each window by an id
/// of its own there ("W3").
class MutterLog
{
public:
    MutterLog() { m_file.setFileName(qEnvironmentVariable("MUTTER_LOG")); }
    bool exists() const { return m_file.exists(); }
    /// From now on, for focusedSinceMark() and markedForAttention().
    void mark()
    {
        read();
        m_focusMark = m_focused.size();
        m_attentionMark = m_attention.size();
    }

    /// The window mutter last gave the keyboard focus to since the mark.
    QString focused()
    {
        read();
        return m_focused.size() > m_focusMark ? m_focused.constLast() : QString();
    }
    /// Every window mutter gave the keyboard focus to since the mark, in turn.
    QStringList focusedSinceMark()
    {
        read();
        return m_focused.mid(m_focusMark);
    }
    /// Every window mutter marked as needing attention since the mark.
    QStringList markedForAttention()
    {
        read();
        return m_attention.mid(m_attentionMark);
    }
    /// How many frames mutter has drawn.
    qint64 frames()
    {
        read();
        return m_frames;
    }

private:
    void read()
    {
        if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
            return;
        static const QRegularExpression focus(QStringLiteral("Focus --> (\\S+)"));
        // Mutter 48 gives the window's title after its id: "Marking W3 (Title) as ...".
        static const QRegularExpression attention(
                QStringLiteral("Marking (\\S+)(?: \\(.*\\))? as (needing|demanding) attention"));
        static const QRegularExpression frame(QStringLiteral("BACKEND: .*swap"));
        m_partial += m_file.readAll();
        qsizetype end;
        while ((end = m_partial.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_partial.left(end));
            m_partial.remove(0, end + 1);
            if (const auto match = focus.match(line); match.hasMatch())
                m_focused << match.captured(1);
            else if (const auto match = attention.match(line); match.hasMatch())
                m_attention << match.captured(1);
            else if (frame.match(line).hasMatch())
                ++m_frames;
        }
    }

    QFile m_file;
    QByteArray m_partial;
    QStringList m_focused;
    QStringList m_attention;
    qint64 m_frames = 0;
    qsizetype m_focusMark = 0;
    qsizetype m_attentionMark = 0;
};

/// The seat's pointer and keyboard: a remote-desktop session of mutter's, held for the whole run.
/// The pointer moves by relative motion only (absolute motion needs a screen-cast stream), from
/// the top-left corner of the screen, where it is first pushed, so its place is known throughout.
class Seat
{
public:
    Seat()
    {
        const QDBusMessage reply = remoteDesktop(QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                                 QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                                                 QStringLiteral("CreateSession"));
        if (!detail::succeeded(reply, "no remote-desktop session"))
            return;
        m_session = reply.arguments().value(0).value<QDBusObjectPath>().path();
        // The compositor adds the keyboard to the seat at its first key, which reaches no window.
        m_ready = session(QStringLiteral("Start"))
                && relative(-2 * screen.width(), -2 * screen.height())
                && keysym(XKB_KEY_Shift_L, true) && keysym(XKB_KEY_Shift_L, false);
    }
    ~Seat()
    {
        if (!m_session.isEmpty())
            session(QStringLiteral("Stop"));
    }
    bool isReady() const { return m_ready; }

    bool move(QPoint to)
    {
        if (!screen.contains(to)) {
            qWarning("%d,%d is off the screen", to.x(), to.y());
            return false;
        }
        if (!relative(to.x() - m_at.x(), to.y() - m_at.y()))
            return false;
        m_at = to;
        return true;
    }
    bool click(QPoint at) { return pointAt(at) && button(true) && button(false); }
    bool doubleClick(QPoint at)
    {
        return pointAt(at) && button(true) && button(false) && button(true) && button(false);
    }
    /// A key by its name, with modifiers: F2, Escape, Return, alt+f, super+F9, alt+shift+Tab.
    bool key(const QString &combo)
    {
        QList<xkb_keysym_t> keys;
        const QStringList names = combo.split(u'+');
        for (const QString &name : names) {
            static const QHash<QString, xkb_keysym_t> modifiers {
                    {QStringLiteral("alt"), XKB_KEY_Alt_L},
                    {QStringLiteral("ctrl"), XKB_KEY_Control_L},
                    {QStringLiteral("shift"), XKB_KEY_Shift_L},
                    {QStringLiteral("super"), XKB_KEY_Super_L}};
            const xkb_keysym_t sym = modifiers.value(
                    name, xkb_keysym_from_name(qPrintable(name), XKB_KEYSYM_NO_FLAGS));
            if (sym == XKB_KEY_NoSymbol) {
                qWarning("no key named %s", qPrintable(name));
                return false;
            }
            keys << sym;
        }
        for (xkb_keysym_t sym : keys) {
            if (!keysym(sym, true))
                return false;
            QTest::qWait(holdMs);
        }
        for (auto sym = keys.crbegin(); sym != keys.crend(); ++sym) {
            if (!keysym(*sym, false))
                return false;
            QTest::qWait(holdMs);
        }
        return true;
    }

private:
    // The pointer moved onto what it is to click, with mutter caught up. Mutter takes a move of
    // the pointer at its next frame but a button at once, and finds the window under the pointer
    // anew only when it draws the screen: clicked right after the move, the button would reach
    // whatever lay there before, or nothing. A person is never that quick. So the click waits
    // until mutter has taken the move (its idle time starts again at each event it takes) and has
    // drawn a frame since; where nothing is left to draw, it goes ahead.
    // The last step is always a short one, from beside the point: on a busy machine the frame
    // after a long move could come before mutter had found the window under the pointer. The
    // first click of a run, its pointer coming from the empty corner, then reached no window,
    // and the same click again did.
    bool pointAt(QPoint at)
    {
        const QPoint beside = at + QPoint(at.x() > 0 ? -1 : 1, 0);
        return (m_at == beside || settle(beside)) && settle(at);
    }
    bool settle(QPoint to)
    {
        QElapsedTimer sent;
        sent.start();
        if (!move(to))
            return false;
        if (!QTest::qWaitFor([&] { return idleTime() < sent.elapsed(); }, 10000)) {
            qWarning("mutter did not take the pointer's move");
            return false;
        }
        const qint64 frames = m_log.frames();
        [[maybe_unused]] const bool drawn
                = QTest::qWaitFor([&] { return m_log.frames() > frames; }, 1000);
        return true;
    }
    static qint64 idleTime()
    {
        const QDBusMessage reply = detail::call(
                QDBusConnection::sessionBus(), QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"));
        return detail::succeeded(reply, "no idle time") ? reply.arguments().value(0).toLongLong()
                                                        : std::numeric_limits<qint64>::max();
    }

    static QDBusMessage remoteDesktop(const QString &path, const QString &interface,
                                      const QString &method, const QVariantList &arguments = {})
    {
        return detail::call(QDBusConnection::sessionBus(),
                            QStringLiteral("org.gnome.Mutter.RemoteDesktop"), path, interface,
                            method, arguments);
    }
    bool session(const QString &method, const QVariantList &arguments = {}) const
    {
        return detail::succeeded(
                remoteDesktop(m_session, QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"),
                              method, arguments),
                qPrintable(method));
    }
    bool relative(int dx, int dy)
    {
        return session(QStringLiteral("NotifyPointerMotionRelative"), {double(dx), double(dy)});
    }
    bool button(bool pressed)
    {
        constexpr int left = 0x110; // BTN_LEFT, as the kernel numbers it
        return session(QStringLiteral("NotifyPointerButton"), {left, pressed});
    }
    bool keysym(xkb_keysym_t sym, bool pressed)
    {
        return session(QStringLiteral("NotifyKeyboardKeysym"), {uint(sym), pressed});
    }

    // Keys are held for a moment, as a person holds them. Mutter 48 ends a menu opened by a key
    // that was let go within the same few milliseconds (a press and release with nothing between:
    // about one menu in ten closed at once).
    static constexpr int holdMs = 10;
    QString m_session;
    bool m_ready = false;
    QPoint m_at;
    MutterLog m_log;
};

} // namespace gnome
