#include "browserloader.h"

#include "ui/common/appinfo.h"
#include "ui/common/commentsbrowser.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPluginLoader>
#include <QtGui/QOpenGLContext>
#include <QtGui/private/qopenglcontext_p.h>
#include <QtWidgets/QMessageBox>

#if defined(__SANITIZE_ADDRESS__) && defined(Q_OS_LINUX)
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#endif

namespace zembrik {

namespace {

#if defined(__SANITIZE_ADDRESS__) && defined(Q_OS_LINUX)
// Mesa's GL driver keeps a few blocks of LLVM's for the whole run, reachable from its own data.
// Qt unloads the driver as it closes the display, before the leak check at exit, which would then
// find those blocks unreachable and report them under no library's name. In the sanitizer build
// the driver stays loaded to the end, so they stay reachable.
void keepGlDriverForLeakCheck()
{
    dl_iterate_phdr(
            [](dl_phdr_info *info, size_t, void *) {
                if (info->dlpi_name
                    && (std::strstr(info->dlpi_name, "/libLLVM")
                        || std::strstr(info->dlpi_name, "/dri/")))
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
}
#else
void keepGlDriverForLeakCheck() { }
#endif

// The web engine draws through a context shared with Qt's own, and checks for one as its library
// is loaded. Qt makes that context at start-up only when asked to (AA_ShareOpenGLContexts), which
// would load the GL driver into every game; so it is made here, on the browser's first opening,
// before the module brings the web engine in. Kept to the end of the run, as Qt keeps its own.
void ensureSharedGLContext()
{
    if (qt_gl_global_share_context())
        return;
    // The web engine reports its GL set-up on every start; the game's terminal is no place for
    // it (QT_LOGGING_RULES can still ask for it).
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    auto *context = new QOpenGLContext(qApp);
    // Where there is no OpenGL the web engine draws in software; it still wants the context set.
    context->create();
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [] {
        qt_gl_set_global_share_context(nullptr);
        keepGlDriverForLeakCheck(); // the web engine has ended; Qt has not closed the display yet
    });
}

} // namespace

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
        // Its metadata is read from the file without loading it: the context is made only for a
        // module that is there to load.
        if (loader.metaData().isEmpty()) {
            problems << loader.errorString();
            continue;
        }
        ensureSharedGLContext();
        if (auto *browser = qobject_cast<CommentsBrowser *>(loader.instance()))
            return browser->showBrowser();
        problems << loader.errorString();
    }
    problems.removeDuplicates(); // "not found" in every folder is said once
    QMessageBox::warning(nullptr, QString::fromLatin1(AppTitle),
                         QCoreApplication::translate("zembrik",
                                                     "The comments browser is unavailable: its "
                                                     "module could not be loaded.\n\n%1")
                                 .arg(problems.join(u'\n')));
    return nullptr;
}

} // namespace zembrik
