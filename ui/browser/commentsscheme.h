#pragma once

#include "ui/common/appinfo.h"

#include <QtWebEngineCore/QWebEngineUrlSchemeHandler>

namespace zembrik {

/// Serves the built-in comments page at an address of the program's own, zembrik:comments.
/// The scheme is local: a web page can neither link to it nor load from it, and the page it
/// serves may reach no file and no remote address.
class CommentsScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static constexpr const char *name = BuiltInPageScheme;

    /// Makes the scheme known to the web engine; once, before the engine makes its first
    /// profile. Later calls do nothing.
    static void registerScheme();

    /// Whether a request with this method for this address gets the page: a GET of the page's
    /// own address, and nothing else.
    static bool serves(const QByteArray &method, const QUrl &url);

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override;
};

} // namespace zembrik
