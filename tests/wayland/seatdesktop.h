#pragma once

// A Wayland desktop with a seat, as a person meets it: the windows the compositor shows, the
// screen, every title a window showed (as a task bar sees them), and a pointer and keyboard whose
// events reach the programs from the compositor. The end-to-end checks run against this; each
// compositor reads its windows and its screen in its own way (swaydesktop.h, kwindesktop.h).

#include <QtCore/QList>
#include <QtCore/QProcess>
#include <QtCore/QRect>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <optional>

namespace seat {

/// A window the compositor shows, with its client area in output coordinates.
struct Window
{
    qint64 id = 0;
    qint64 pid = 0;
    QString title;
    QRect rect;
    bool focused = false;
    bool visible = false;
    bool urgent = false; // asking for attention
    bool minimised = false;
    bool maximised = false; // where the desktop tells (Desktop::tellsMaximised)

    bool isValid() const { return id != 0; }
    QPoint toScreen(QPoint inWindow) const { return rect.topLeft() + inWindow; }
};

/// A part of the screen, read in output coordinates.
struct Shot
{
    QImage image;
    QPoint origin;

    QRgb pixel(QPoint onScreen) const { return image.pixel(onScreen - origin); }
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

class Desktop
{
public:
    virtual ~Desktop() = default;

    /// Every window on the desktop.
    virtual QList<Window> windows() = 0;
    /// Asks the window to close, as its close box does.
    virtual bool close(const Window &w) = 0;
    /// What the compositor draws where no window is.
    virtual QRgb background() const = 0;
    /// The area of the output as it is on the screen; the whole output without one.
    virtual Shot screenshot(const QRect &area = {}) = 0;
    /// Starts a record of every title a window shows from now on.
    virtual bool watchTitles() = 0;
    /// Each title, in the order shown since watchTitles(), of every window whose first title
    /// matched.
    virtual QStringList titles(const QRegularExpression &firstTitle) = 0;

    /// Whether the compositor brings a window forward for an activation token that names the
    /// person's click (its seat and serial) but not the surface clicked. Where it does not, it
    /// only marks the window as asking for attention.
    virtual bool activatesWithoutTheClickedSurface() = 0;
    /// Whether the compositor gives the keyboard to a program's other window, which that program
    /// asks for while its active window has the keyboard.
    virtual bool activatesAnyWindowOfTheActiveProgram() { return true; }
    /// Where the compositor says in its log why it refused to bring a window forward (or to
    /// grant the token for it): whether it has said so since it last said so here.
    virtual bool saidItRefusedActivation() { return true; }
    /// Puts the window on another workspace; false where the desktop has none.
    virtual bool moveToAnotherWorkspace(const Window &) { return false; }
    /// Whether the windows' maximised state is what the desktop says it is.
    virtual bool tellsMaximised() const { return false; }

    /// The boxes of a window's title bar, and whether the task bar lists it.
    struct TitleBar
    {
        bool minimise = false;
        bool maximise = false;
        bool close = false;
        bool inTaskBar = false;
    };
    /// What the compositor draws on the window's title bar, where it draws one and says what.
    virtual std::optional<TitleBar> titleBar(const Window &) { return std::nullopt; }

    /// Brings the window forward with the keyboard, as a task bar's entry does; false where the
    /// desktop has no task bar that covers every window.
    virtual bool activateFromTheTaskBar(const Window &) { return false; }
    /// Minimises the window, as its title bar's box does; false where the desktop cannot.
    virtual bool minimise(const Window &) { return false; }

    /// The first window whose title matches, or an invalid one.
    Window window(const QRegularExpression &title)
    {
        for (const Window &w : windows()) {
            if (title.match(w.title).hasMatch())
                return w;
        }
        return {};
    }
    /// The window as it is now, or an invalid one once it has gone.
    Window window(qint64 id)
    {
        for (const Window &w : windows()) {
            if (w.id == id)
                return w;
        }
        return {};
    }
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

} // namespace seat
