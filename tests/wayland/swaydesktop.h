#pragma once

// The desktop of a headless sway (tests/support/on_sway.sh) as a person meets it: the windows
// the compositor shows, read through its IPC (swaymsg); the screen, taken with grim; every
// change of the windows' titles, from its window events; and a seat whose pointer and keyboard
// are the tests' seat input, so that every event reaches the programs from the compositor.

#include "seatdesktop.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <memory>

namespace sway {

using seat::run;
using seat::Shot;
using seat::Window;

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

class SwayDesktop : public seat::Desktop
{
public:
    QList<Window> windows() override
    {
        QList<Window> found;
        detail::collect(QJsonDocument::fromJson(run(QStringLiteral("swaymsg"),
                                                    {QStringLiteral("-r"), QStringLiteral("-t"),
                                                     QStringLiteral("get_tree")}))
                                .object(),
                        found);
        return found;
    }

    bool close(const Window &w) override
    {
        return !run(QStringLiteral("swaymsg"),
                    {QStringLiteral("[con_id=%1]").arg(w.id), QStringLiteral("kill")})
                        .isNull();
    }

    QRgb background() const override { return qRgb(64, 64, 64); }

    Shot screenshot(const QRect &area = {}) override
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

    bool watchTitles() override
    {
        m_titles = std::make_unique<TitleLog>();
        return m_titles->isSubscribed();
    }
    QStringList titles(const QRegularExpression &firstTitle) override
    {
        return m_titles ? m_titles->titles(firstTitle) : QStringList();
    }

    // Sway 1.9 and later ask for the surface clicked too.
    bool activatesWithoutTheClickedSurface() override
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

    bool moveToAnotherWorkspace(const Window &w) override
    {
        return !run(QStringLiteral("swaymsg"),
                    {QStringLiteral("[con_id=%1]").arg(w.id), QStringLiteral("move"),
                     QStringLiteral("to"), QStringLiteral("workspace"), QStringLiteral("2")})
                        .isNull();
    }

private:
    std::unique_ptr<TitleLog> m_titles;
};

} // namespace sway
