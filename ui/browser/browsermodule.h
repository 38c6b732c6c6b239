#pragma once

#include "ui/common/commentsbrowser.h"

#include <QtCore/QObject>

namespace zembrik {

/// The comments browser as a module the program loads on first use.
class BrowserModule : public QObject, public CommentsBrowser
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZembrikCommentsBrowser_iid FILE "browsermodule.json")
    Q_INTERFACES(zembrik::CommentsBrowser)
public:
    /// Made when the program loads the module, before anything of the web engine starts.
    BrowserModule();
    QWidget *showBrowser() override;
};

} // namespace zembrik
