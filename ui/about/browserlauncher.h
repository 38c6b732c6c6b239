#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

class QProcess;
class QWindow;

namespace zembrik {

/// The comments browser, a program of its own: started on first use, then only told to come
/// forward, and told to close with the game's File > Exit. A browser that has ended, however it
/// ended, is started afresh at the next use. One that cannot start is reported to the person,
/// once, and is not tried again until asked again.
class BrowserLauncher : public QObject
{
    Q_OBJECT
public:
    /// The launcher of the installed browser: next to the game, or in the install tree's private
    /// folder, found relative to the game so that an install can be moved.
    static BrowserLauncher &instance();

    explicit BrowserLauncher(const QString &program, QObject *parent = nullptr);
    ~BrowserLauncher() override;

    /// Opens the browser, or brings the open one forward. userTime is the window system's time
    /// of the click that asked for it (0: none), window the window it was made in (none: the
    /// program's last input).
    void show(unsigned long userTime = 0, QWindow *window = nullptr);
    /// Tells the browser to close its windows.
    void closeBrowser();
    /// Waits for the browser to end: a moment when it has been told to close, otherwise however
    /// long its windows stay open, since the program as a whole ends with its last window.
    void waitForBrowser();

    bool isRunning() const;

signals:
    /// The browser has answered a show: its window is up.
    void shown();
    /// The browser could not start; the person has been told.
    void unavailable();

private:
    void showWith(QByteArray activation);
    void start(const QByteArray &activation);
    void readAnswers();
    void ended();
    void failedToStart(const QString &reason);

    const QString m_program;
    QProcess *m_process = nullptr;
    bool m_answered = false; // the running browser has shown its window once
    // A show the running browser has not answered yet, with its activation.
    std::optional<QByteArray> m_pendingShow;
    bool m_closing = false;
    int m_sequence = 0;
};

} // namespace zembrik
