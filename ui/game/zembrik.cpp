// The program: one game window, and the program ends when its last window has closed.

#include "main.h"

#include "ui/common/appinfo.h"

#include <QtWidgets/QApplication>

#ifdef ZEMBRIK_QUIT_AFTER_FIRST_FRAME
#include "firstframe.h"
#endif

int main(int argc, char *argv[])
{
    // The comments browser, loaded later, shares OpenGL contexts; this must precede the app.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zembrik"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                    .arg(zembrik::VersionMajor)
                                                    .arg(zembrik::VersionMinor)
                                                    .arg(zembrik::VersionRevision));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zembrik.Zembrik"));

    auto *window = new zembrik::Main;
    window->setAttribute(Qt::WA_DeleteOnClose);
#ifdef ZEMBRIK_QUIT_AFTER_FIRST_FRAME
    zembrik::quitAfterFirstFrame(window);
#endif
    window->show();
    return QApplication::exec();
}
