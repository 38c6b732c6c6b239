#pragma once

#include <QtCore/QtPlugin>

class QWidget;

namespace zembrik {

/// What the comments browser module offers the program. The module is loaded on first use, so
/// that the game never pays for the web engine it does not need to start.
class CommentsBrowser
{
public:
    virtual ~CommentsBrowser() = default;

    /// Shows the comments browser, modeless and without owner: loads its container and the
    /// window first if it is not open, otherwise only brings it forward. Returns the window.
    virtual QWidget *showBrowser() = 0;
};

} // namespace zembrik

#define ZembrikCommentsBrowser_iid "org.zembrik.Zembrik.CommentsBrowser/1.0"
Q_DECLARE_INTERFACE(zembrik::CommentsBrowser, ZembrikCommentsBrowser_iid)
