// The comments browser, a program that the game starts: it opens its window on the game's word,
// and ends when its last window has closed, whether or not the game is still there.

#include "activation.h"
#include "browserprogram.h"
#include "commandreader.h"
#include "commentsscheme.h"

#include "ui/common/appinfo.h"
#include "ui/common/browserprotocol.h"
#include "ui/common/leakcheck.h"
#include "ui/common/resources.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

// Chromium refuses to run as root with its sandbox on, and ends the whole process. Turning the
// sandbox off is the user's decision to make (QTWEBENGINE_DISABLE_SANDBOX), not ours.
bool sandboxRefusesUs()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
            && !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox");
#else
    return false;
#endif
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The web engine frees objects through base types of another size, which AddressSanitizer's
// size check cannot be told to pass over for one library alone; so this program, and only this
// one, goes without that check.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Answers to a game that has gone must not end the browser.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // The web engine draws through a context shared with Qt's own.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine reads its schemes once, when it starts.
    zembrik::CommentsScheme::registerScheme();
    // The web engine reports its GL set-up on every start; the game's terminal is no place for
    // it (QT_LOGGING_RULES can still ask for it).
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zembrik-browser"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zembrik.Zembrik"));
    QApplication::setWindowIcon(zembrik::programIcon());

    zembrik::CommandReader reader;
    if (sandboxRefusesUs()) {
        // While the person reads why, the game's Exit still closes it, and its link brings the
        // message forward.
        QObject::connect(
                &reader, &zembrik::CommandReader::command, &app, [](const QByteArray &command) {
                    const auto [verb, activation] = zembrik::browserprotocol::splitCommand(command);
                    if (verb == zembrik::browserprotocol::Quit)
                        QApplication::closeAllWindows();
                    else if (QWidget *box = QApplication::activeModalWidget();
                             box && verb == zembrik::browserprotocol::Show)
                        zembrik::bringForward(box, activation);
                });
        QMessageBox::warning(nullptr, QString::fromLatin1(zembrik::AppTitle),
                             QCoreApplication::translate(
                                     "zembrik",
                                     "The comments browser is unavailable when Zembrik runs as "
                                     "the root user: the web engine's sandbox does not allow it."));
        zembrik::checkLeaksBeforeTheDisplayCloses();
        return zembrik::browserprotocol::ToldThePerson;
    }

    zembrik::BrowserProgram program(QString::fromUtf8(zembrik::CommentsPageAddress),
                                    QString::fromUtf8(zembrik::SearchPageAddress));
    QObject::connect(&reader, &zembrik::CommandReader::command, &program,
                     &zembrik::BrowserProgram::run);
    // A game gone before it asked for any window leaves nothing to wait for.
    QObject::connect(&reader, &zembrik::CommandReader::ended, &app, [] {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        if (std::none_of(windows.begin(), windows.end(), [](QWindow *w) { return w->isVisible(); }))
            QCoreApplication::quit();
    });
    const int status = QApplication::exec();
    zembrik::checkLeaksBeforeTheDisplayCloses();
    return status;
}
