#include "commentsscheme.h"

#include <QtCore/QFile>
#include <QtWebEngineCore/QWebEngineUrlRequestJob>
#include <QtWebEngineCore/QWebEngineUrlScheme>

namespace zembrik {

void CommentsScheme::registerScheme()
{
    if (!QWebEngineUrlScheme::schemeByName(name).name().isEmpty())
        return;
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local, as the toolkit's own qrc pages are: the page's access to files and to the web is
    // refused by the view's settings, and web pages cannot reach it.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool CommentsScheme::serves(const QByteArray &method, const QUrl &url)
{
    // The web engine of today asks this scheme with GET alone; a later one may not.
    return method == "GET" && url == QUrl(QStringLiteral("%1:comments").arg(QLatin1String(name)));
}

void CommentsScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (!serves(job->requestMethod(), job->requestUrl())) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *page = new QFile(QStringLiteral(":/comments.html"), job);
    if (!page->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    job->reply("text/html", page);
}

} // namespace zembrik
