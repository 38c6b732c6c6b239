#pragma once

#include <QtCore/QStringList>

class QWidget;

namespace zembrik {

/// Where the comments browser module is looked for: next to the program, then in the install
/// tree's library folder, found relative to the program so that an install can be moved.
QStringList browserModuleDirectories();

/// Shows the comments browser, loading its module on first use. If the module cannot be
/// loaded, the user is told the browser is unavailable and the program goes on; returns null.
QWidget *showCommentsBrowser(const QStringList &directories = browserModuleDirectories());

} // namespace zembrik
