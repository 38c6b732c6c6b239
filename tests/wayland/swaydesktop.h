#pragma once

// The desktop of a headless sway (tests/support/on_sway.sh) as a person meets it: the windows
// the compositor shows, read through its IPC (swaymsg); the screen, taken with grim; every
// change of the windows' titles, as a task bar sees them; and a seat whose pointer and keyboard
// are the tests' seat input, so that every event reaches the programs from the compositor.

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QProcess>
#include <QtCore/QRect>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>

namespace sway {

/// A window the compositor shows, with its surface in output coordinates.
struct Window
{
    qint64 id = 0;
    qint64 pid = 0;
    QString title;
    QRect rect;
    bool focused = false;
    bool visible = false;
    bool urgent = false; // asking for attention

    bool isValid() const { return id != 0; }
    QPoint toScreen(QPoint inWindow) const { return rect.topLeft() + inWindow; }
};

inline QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

namespace detail {
inline void collect(const QJsonObject &node, QList<Window> &windows)
{
    if (node.contains(QLatin1String("pid"))) {
        const QJsonObject rect = node[QLatin1String("rect")].toObject();
        const QJsonObject inner = node[QLatin1String("window_rect")].toObject();
        Window w;
        w.id = node[QLatin1String("id")].toInteger();
        w.pid = node[QLatin1String("pid")].toInteger();
        w.title = node[QLatin1String("name")].toString();
        w.rect = QRect(rect[QLatin1String("x")].toInt() + inner[QLatin1String("x")].toInt(),
                       rect[QLatin1String("y")].toInt() + inner[QLatin1String("y")].toInt(),
                       inner[QLatin1String("width")].toInt(),
                       inner[QLatin1String("height")].toInt());
        w.focused = node[QLatin1String("focused")].toBool();
        w.visible = node[QLatin1String("visible")].toBool();
        w.urgent = node[QLatin1String("urgent")].toBool();
        windows << w;
    }
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node[QLatin1String(children)].toArray())
            collect(child.toObject(), windows);
    }
}
} // namespace detail

/// Every window on the desktop.
inline QList<Window> windows()
{
    QList<Window> found;
    detail::collect(QJsonDocument::fromJson(run(QStringLiteral("swaymsg"),
                                                {QStringLiteral("-r"), QStringLiteral("-t"),
                                                 QStringLiteral("get_tree")}))
                            .object(),
                    found);
    return found;
}

/// Whether the compositor brings a window forward for an activation token that names the
/// person's click (its seat and serial) but not the surface clicked. Sway 1.9 and later ask for
/// that surface too, and without it only mark the window urgent.
inline bool activatesWithoutTheClickedSurface()
{
    const QJsonObject version
            = QJsonDocument::fromJson(run(QStringLiteral("swaymsg"),
                                          {QStringLiteral("-r"), QStringLiteral("-t"),
                                           QStringLiteral("get_version")}))
                      .object();
    const int major = version[QLatin1String("major")].toInt();
    const int minor = version[QLatin1String("minor")].toInt();
    return major < 1 || (major == 1 && minor < 9);
}

/// The first window whose title matches, or an invalid one.
inline Window window(const QRegularExpression &title)
{
    for (const Window &w : windows()) {
        if (title.match(w.title).hasMatch())
            return w;
    }
    return {};
}

/// The window as it is now, or an invalid one once it has gone.
inline Window window(qint64 id)
{
    for (const Window &w : windows()) {
        if (w.id == id)
            return w;
    }
    return {};
}

/// Asks the window to close, as its close box does.
inline bool close(const Window &w)
{
    return !run(QStringLiteral("swaymsg"),
                {QStringLiteral("[con_id=%1]").arg(w.id), QStringLiteral("kill")})
                    .isNull();
}

/// A part of the screen, read in output coordinates.
struct Shot
{
    QImage image;
    QPoint origin;

    QRgb pixel(QPoint onScreen) const { return image.pixel(onScreen - origin); }
};

/// The area of the output as it is on the screen; the whole output without one.
inline Shot screenshot(const QRect &area = {})
{
    QStringList arguments {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")};
    if (area.isValid()) {
        arguments.prepend(QStringLiteral("%1,%2 %3x%4")
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height()));
        arguments.prepend(QStringLiteral("-g"));
    }
    return {QImage::fromData(run(QStringLiteral("grim"), arguments), "PPM"),
            area.isValid() ? area.topLeft() : QPoint()};
}

/// Every title a window showed, from the compositor's window events: what a task bar shows.
/// Started before the programs, so it sees their windows from the first.
class TitleLog : public QObject
{
public:
    TitleLog()
    {
        connect(&m_monitor, &QProcess::readyReadStandardOutput, this, &TitleLog::read);
        m_monitor.start(QStringLiteral("swaymsg"),
                        {QStringLiteral("-r"), QStringLiteral("-m"), QStringLiteral("-t"),
                         QStringLiteral("subscribe"), QStringLiteral("[\"window\", \"tick\"]")});
        QElapsedTimer waited;
        waited.start();
        while (!m_subscribed && waited.elapsed() < 10000 && m_monitor.waitForReadyRead(1000)) { }
    }
    ~TitleLog() override
    {
        m_monitor.kill();
        m_monitor.waitForFinished();
    }

    bool isSubscribed() const { return m_subscribed; }
    /// Each title, in the order shown, of every window whose first title matched.
    QStringList titles(const QRegularExpression &firstTitle) const
    {
        QStringList shown;
        for (const auto &[id, title] : m_changes) {
            if (m_firstTitles.contains(id) && firstTitle.match(m_firstTitles[id]).hasMatch())
                shown << title;
        }
        return shown;
    }

private:
    void read()
    {
        m_buffer += m_monitor.readAllStandardOutput();
        // One event a line. A subscription to ticks is answered with a first tick at once: from
        // then on, no window event is missed.
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QJsonObject event = QJsonDocument::fromJson(m_buffer.left(end)).object();
            m_buffer.remove(0, end + 1);
            if (event.contains(QLatin1String("first"))) {
                m_subscribed = true;
                continue;
            }
            const QString change = event[QLatin1String("change")].toString();
            const QJsonObject container = event[QLatin1String("container")].toObject();
            const qint64 id = container[QLatin1String("id")].toInteger();
            const QString title = container[QLatin1String("name")].toString();
            if ((change != QLatin1String("new") && change != QLatin1String("title"))
                || title.isEmpty())
                continue;
            if (!m_firstTitles.contains(id))
                m_firstTitles.insert(id, title);
            if (m_changes.isEmpty() || m_changes.constLast() != std::pair(id, title))
                m_changes.append({id, title});
        }
    }

    QProcess m_monitor;
    QByteArray m_buffer;
    bool m_subscribed = false;
    QHash<qint64, QString> m_firstTitles;
    QList<std::pair<qint64, QString>> m_changes;
};

/// The seat's pointer and keyboard: the seat input program, one command a line, each answered
/// once the compositor has taken it. Its devices live as long as this object.
class Seat
{
public:
    explicit Seat(const QString &program)
    {
        m_input.start(program, QStringList());
        m_ready = m_input.waitForReadyRead(10000) && m_input.readLine().startsWith("ready");
    }
    ~Seat()
    {
        m_input.closeWriteChannel();
        if (!m_input.waitForFinished(5000))
            m_input.kill();
    }
    bool isReady() const { return m_ready; }

    /// Sends one command; true once the compositor has taken it.
    bool send(const QString &command)
    {
        m_input.write(command.toUtf8() + '\n');
        while (!m_input.canReadLine()) {
            if (!m_input.waitForReadyRead(10000)) {
                qWarning("seat input did not answer %s", qPrintable(command));
                return false;
            }
        }
        const QByteArray answer = m_input.readLine().trimmed();
        if (answer != "ok")
            qWarning("seat input: %s: %s", qPrintable(command), answer.constData());
        return answer == "ok";
    }
    bool move(QPoint p) { return send(QStringLiteral("move %1 %2").arg(p.x()).arg(p.y())); }
    bool click(QPoint p) { return move(p) && send(QStringLiteral("click")); }
    bool doubleClick(QPoint p) { return move(p) && send(QStringLiteral("dclick")); }
    bool key(const QString &combo) { return send(QStringLiteral("key ") + combo); }
    bool type(const QString &text) { return send(QStringLiteral("type ") + text); }

private:
    QProcess m_input;
    bool m_ready = false;
};

} // namespace sway
