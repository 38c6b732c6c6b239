#include "browserprogram.h"

#include "activation.h"
#include "frmbrowser.h"
#include "mdiform1.h"

#include "ui/common/browserprotocol.h"

#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <cstdio>

namespace zembrik {

BrowserProgram::BrowserProgram(const QString &commentsPage, const QString &searchPage,
                               QObject *parent)
    : QObject(parent)
    , m_commentsPage(commentsPage)
    , m_searchPage(searchPage)
{ }

void BrowserProgram::show(const QByteArray &activation)
{
    if (m_browser && m_pageLost)
        delete m_browser->parentWidget(); // its subwindow, and the window with it
    if (m_browser) {
        m_container->area()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow *>(m_browser->parentWidget()));
        bringForward(m_container, activation);
        return;
    }
    const bool newContainer = !m_container;
    if (newContainer)
        m_container = new MDIForm1;
    m_browser = new frmBrowser(m_commentsPage, m_searchPage);
    m_pageLost = false;
    connect(m_browser->findChild<QWebEngineView *>(QStringLiteral("brwWebBrowser"))->page(),
            &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                m_pageLost = status != QWebEnginePage::NormalTerminationStatus;
            });
    // The web view goes in before the container is first shown: added to a shown window, it
    // makes the toolkit remake that window's native window, which loses the maximised state.
    m_container->addChild(m_browser);
    if (newContainer) {
        m_container->showMaximizedFirst();
        bringForwardOnceShown(m_container, activation);
    } else {
        bringForward(m_container, activation);
    }
    m_browser->load();
}

void BrowserProgram::quit()
{
    QApplication::closeAllWindows();
}

void BrowserProgram::run(const QByteArray &command)
{
    const auto [verb, activation] = browserprotocol::splitCommand(command);
    if (verb == browserprotocol::Show) {
        show(activation);
        // The game may be gone, killed even; the browser goes on without it.
        std::printf("%s\n", browserprotocol::Shown);
        std::fflush(stdout);
    } else if (verb == browserprotocol::Quit) {
        quit();
    }
}

} // namespace zembrik
