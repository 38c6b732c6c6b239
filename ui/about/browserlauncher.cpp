#include "browserlauncher.h"

#include "activationtoken.h"

#include "ui/common/appinfo.h"
#include "ui/common/browserprotocol.h"
#include "ui/common/x11.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <utility>

namespace zembrik {

namespace {
constexpr int closingTime = 5000; // ms a browser told to close has before it is ended
}

BrowserLauncher &BrowserLauncher::instance()
{
    static BrowserLauncher *launcher = [] {
        const QString dir = QCoreApplication::applicationDirPath();
        const QString name = QStringLiteral(ZEMBRIK_BROWSER_PROGRAM);
        QString program = dir + u'/' + name;
        if (!QFileInfo::exists(program))
            program = QDir::cleanPath(dir + u'/' + QStringLiteral(ZEMBRIK_BROWSER_RELATIVE_DIR)
                                      + u'/' + name);
        return new BrowserLauncher(program, qApp);
    }();
    return *launcher;
}

BrowserLauncher::BrowserLauncher(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{ }

BrowserLauncher::~BrowserLauncher()
{
    if (m_process)
        m_process->disconnect(this); // it is killed with its QProcess; nothing to report
}

bool BrowserLauncher::isRunning() const
{
    return m_process != nullptr;
}

void BrowserLauncher::show(unsigned long userTime, QWindow *window)
{
    // What the desktop weighs before it gives another program's window the focus: on X11 the
    // click's time, handed on as a startup id as launchers do; on Wayland an activation token.
    if (!x11::available()) {
        requestWaylandActivationToken(window, this,
                                      [this](const QByteArray &token) { showWith(token); });
        return;
    }
    QByteArray activation;
    if (userTime != 0)
        activation = QStringLiteral("zembrik%1-%2_TIME%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++m_sequence)
                             .arg(userTime)
                             .toLatin1();
    showWith(activation);
}

void BrowserLauncher::showWith(QByteArray activation)
{
    // It goes to the browser as one word of a line; a token that is not one is not handed on.
    if (!std::all_of(activation.cbegin(), activation.cend(),
                     [](char c) { return c > ' ' && c < 127; }))
        activation.clear();
    if (!m_process) {
        start(activation);
        return;
    }
    // The browser may be closing its last window just now, and never answer; then this show
    // starts a fresh one when it has ended.
    m_pendingShow = activation;
    m_process->write(QByteArray(browserprotocol::Show) + ' ' + activation + '\n');
}

void BrowserLauncher::start(const QByteArray &activation)
{
    m_answered = false;
    m_pendingShow.reset();
    m_closing = false;
    m_process = new QProcess(this);
    m_process->setProgram(m_program);
    // The web engine's own notes go where the game's would.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!activation.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(activation));
        m_process->setProcessEnvironment(environment);
    }
    connect(m_process, &QProcess::readyReadStandardOutput, this, &BrowserLauncher::readAnswers);
    connect(m_process, &QProcess::finished, this, &BrowserLauncher::ended);
    // Queued: Qt goes on with the process once this signal is over (Qt 6.8 tells of a program
    // that could not be run from its own notifier, and then sets the process's state), so the
    // process is let go only after that.
    connect(
            m_process, &QProcess::errorOccurred, this,
            [this, process = m_process](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart && process == m_process)
                    failedToStart(process->errorString());
            },
            Qt::QueuedConnection);
    m_process->start();
    if (m_process->state() != QProcess::NotRunning)
        m_process->write(QByteArray(browserprotocol::Show) + ' ' + activation + '\n');
}

void BrowserLauncher::readAnswers()
{
    while (m_process && m_process->canReadLine()) {
        if (m_process->readLine().trimmed() == browserprotocol::Shown) {
            m_answered = true;
            m_pendingShow.reset();
            emit shown();
        }
    }
}

void BrowserLauncher::ended()
{
    readAnswers();
    QProcess *process = std::exchange(m_process, nullptr);
    process->deleteLater();
    if (m_closing)
        return; // told to close with the game: however it ended, there is nothing to say
    if (!m_answered) {
        // It never put up its window: not started again until asked again.
        if (process->exitStatus() == QProcess::NormalExit
            && process->exitCode() == browserprotocol::ToldThePerson)
            emit unavailable();
        else
            failedToStart(process->exitStatus() == QProcess::CrashExit
                                  ? tr("It stopped unexpectedly.")
                                  : tr("It ended with status %1.").arg(process->exitCode()));
        return;
    }
    if (m_pendingShow)
        start(std::exchange(m_pendingShow, std::nullopt).value());
}

void BrowserLauncher::failedToStart(const QString &reason)
{
    if (m_process) {
        m_process->disconnect(this);
        std::exchange(m_process, nullptr)->deleteLater();
    }
    emit unavailable();
    // Said from the event loop, never from inside the process's own signal: the message box's
    // loop would delete the process under it.
    QMetaObject::invokeMethod(
            this,
            [reason] {
                QMessageBox::warning(nullptr, QString::fromLatin1(AppTitle),
                                     tr("The comments browser is unavailable: it could not be "
                                        "started.\n\n%1")
                                             .arg(reason));
            },
            Qt::QueuedConnection);
}

void BrowserLauncher::closeBrowser()
{
    if (!m_process)
        return;
    m_closing = true;
    m_pendingShow.reset();
    m_process->write(QByteArray(browserprotocol::Quit) + '\n');
    m_process->closeWriteChannel();
}

void BrowserLauncher::waitForBrowser()
{
    if (!m_process)
        return;
    // A browser with no window left ends once it hears no more.
    m_process->closeWriteChannel();
    if (m_process->waitForFinished(m_closing ? closingTime : -1) || !m_process)
        return;
    m_process->kill();
    m_process->waitForFinished();
}

} // namespace zembrik
