#include "commentspage.h"

#include <QtGui/QDesktopServices>

namespace zembrik {

CommentsPage::CommentsPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{ }

bool CommentsPage::handOff(const QUrl &url)
{
    // The comments form sends by e-mail: the message goes to the user's mail program. Nothing
    // else leaves the view.
    if (url.scheme() != QLatin1String("mailto"))
        return false;
    QDesktopServices::openUrl(url);
    return true;
}

bool CommentsPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (handOff(url))
        return false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage *CommentsPage::createWindow(WebWindowType)
{
    return this;
}

} // namespace zembrik
