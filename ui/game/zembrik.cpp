// The program: one game window, and the program ends when its last window has closed.

#include "main.h"

#include "ui/about/commentsbrowser.h"
#include "ui/common/appinfo.h"
#include "ui/common/resources.h"

#include <QtWidgets/QApplication>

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
    return status;
}
