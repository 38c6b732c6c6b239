#pragma once

#include "frmbrowser.h"
#include "mdiform1.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace zembrik {

/// The comments browser program's windows: the container and its one browser window, opened and
/// brought forward on the game's word. The program ends when its last window has closed.
class BrowserProgram : public QObject
{
    Q_OBJECT
public:
    /// commentsPage and searchPage as frmBrowser takes them.
    BrowserProgram(const QString &commentsPage, const QString &searchPage,
                   QObject *parent = nullptr);

    /// Opens the browser window, with its container first if that is not open; an open one is
    /// only brought forward, nothing is loaded again, unless its page's process has died, when
    /// a fresh window takes its place. ACTIVATION as bringForward takes it.
    void show(const QByteArray &activation);
    /// Closes every window.
    void quit();

    /// Runs one command of the game's (browserprotocol.h); writes the answer to standard output.
    void run(const QByteArray &command);

    MDIForm1 *container() const { return m_container; }
    frmBrowser *browser() const { return m_browser; }

private:
    const QString m_commentsPage;
    const QString m_searchPage;
    QPointer<MDIForm1> m_container;
    QPointer<frmBrowser> m_browser;
    bool m_pageLost = false; // its page's process has died: the next show opens a fresh window
};

} // namespace zembrik
