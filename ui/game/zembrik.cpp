// The program: one game window, and the program ends when its last window has closed.

#include "main.h"

#include "ui/about/commentsbrowser.h"
#include "ui/common/appinfo.h"
#include "ui/common/leakcheck.h"
#include "ui/common/resources.h"

#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's Wayland client can hang as it disconnects: its event thread may stop with a read still
// prepared for it, and the thread of frame callbacks then waits for that read for ever, and the
// program with it, its windows gone. Nothing is left to close or save by then, so the program
// ends without that clean-up; a build with a leak checker still has it look first.
[[noreturn]] void endAtOnce(int status)
{
    zembrik::checkLeaksBeforeTheDisplayCloses();
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char *argv[])
{
    // No AA_ShareOpenGLContexts here: it would load the GL driver into every game. The comments
    // browser is a program of its own.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zembrik"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                    .arg(zembrik::VersionMajor)
                                                    .arg(zembrik::VersionMinor)
                                                    .arg(zembrik::VersionRevision));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zembrik.Zembrik"));
    // Every window's icon, message boxes included.
    QApplication::setWindowIcon(zembrik::programIcon());

    auto *window = new zembrik::Main;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    const int status = QApplication::exec();
    // The game's windows have closed; the program as a whole ends with the browser's.
    zembrik::commentsbrowser::waitForClose();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        endAtOnce(status);
    return status;
}
