#pragma once

#include <QtWebEngineCore/QWebEnginePage>

namespace zembrik {

/// The page of the comments browser: mail links go to the desktop's mail program, and pop-up
/// windows open in the same view.
class CommentsPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit CommentsPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    /// Hands a mail address to the desktop's mail program; false for any other address.
    static bool handOff(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};

} // namespace zembrik
