#include "browsermodule.h"

#include "commentsscheme.h"
#include "frmbrowser.h"
#include "mdiform1.h"

#include "ui/common/appinfo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zembrik {

namespace {

QPointer<MDIForm1> s_container;
QPointer<frmBrowser> s_browser;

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

BrowserModule::BrowserModule()
{
    // The web engine reads its schemes once, when it starts: that is the first browser window.
    CommentsScheme::registerScheme();
}

QWidget *BrowserModule::showBrowser()
{
    if (s_browser) {
        // Open already: only brought forward, nothing is loaded again.
        s_container->raise();
        s_container->activateWindow();
        s_container->area()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow *>(s_browser->parentWidget()));
        return s_browser;
    }
    if (sandboxRefusesUs()) {
        QMessageBox::warning(nullptr, QString::fromLatin1(AppTitle),
                             QCoreApplication::translate(
                                     "zembrik",
                                     "The comments browser is unavailable when Zembrik runs as "
                                     "the root user: the web engine's sandbox does not allow it."));
        return nullptr;
    }
    const bool newContainer = !s_container;
    if (newContainer)
        s_container = new MDIForm1;
    s_browser = new frmBrowser(QString::fromUtf8(CommentsPageAddress),
                               QString::fromUtf8(SearchPageAddress));
    // The web view goes in before the container is first shown: added to a shown window, it
    // makes the toolkit remake that window's native window, which loses the maximised state.
    s_container->addChild(s_browser);
    if (newContainer)
        s_container->showMaximized();
    s_container->raise();
    s_container->activateWindow();
    s_browser->load();
    return s_browser;
}

} // namespace zembrik
