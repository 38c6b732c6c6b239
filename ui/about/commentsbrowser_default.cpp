// The comments page in the person's own web browser, where no comments browser of ours is built.
#include "commentsbrowser.h"
#include "defaultbrowser.h"

#include "ui/common/appinfo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QMessageBox>

namespace zembrik::commentsbrowser {

void show(unsigned long, QWindow *)
{
    const DefaultBrowser browser(
            QString::fromUtf8(CommentsPageAddress),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    if (!browser.open())
        QMessageBox::warning(nullptr, QString::fromLatin1(AppTitle),
                             QCoreApplication::translate(
                                     "DefaultBrowser",
                                     "The comments page could not be opened in your web browser."));
}

// The person's browser is theirs: it stays open after the game, as after any link.
void close() { }
void waitForClose() { }

} // namespace zembrik::commentsbrowser
