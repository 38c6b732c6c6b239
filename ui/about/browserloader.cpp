#include "browserloader.h"

#include "ui/common/appinfo.h"
#include "ui/common/commentsbrowser.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPluginLoader>
#include <QtWidgets/QMessageBox>

namespace zembrik {

QStringList browserModuleDirectories()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir,
            QDir::cleanPath(programDir + u'/' + QStringLiteral(ZEMBRIK_MODULE_RELATIVE_DIR))};
}

QWidget *showCommentsBrowser(const QStringList &directories)
{
    QStringList problems;
    for (const QString &dir : directories) {
        // Kept loaded for the rest of the run: its windows may be opened again.
        QPluginLoader loader(dir + QStringLiteral("/zembrik_browser"));
        if (auto *browser = qobject_cast<CommentsBrowser *>(loader.instance()))
            return browser->showBrowser();
        problems << loader.errorString();
    }
    QMessageBox::warning(nullptr, QString::fromLatin1(AppTitle),
                         QCoreApplication::translate("zembrik",
                                                     "The comments browser is unavailable: its "
                                                     "module could not be loaded.\n\n%1")
                                 .arg(problems.join(u'\n')));
    return nullptr;
}

} // namespace zembrik
