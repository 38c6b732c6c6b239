// The first opening of the comments browser, from program start: the module is loaded through
// the program's own loader, and the process ends once the comments page has loaded. The web
// engine is reached only through the module, as in the game.

#include "ui/about/browserloader.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

class Quitter : public QObject
{
    Q_OBJECT
public slots:
    void quitSoon() { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWidget *browser = zembrik::showCommentsBrowser(
            {QCoreApplication::applicationDirPath() + QStringLiteral("/..")});
    if (!browser)
        return 1;
    // Found by name: this program does not link the web engine.
    QObject *view = browser->findChild<QObject *>(QStringLiteral("brwWebBrowser"));
    Quitter quitter;
    const QMetaObject *meta = view->metaObject();
    QObject::connect(view, meta->method(meta->indexOfSignal("loadFinished(bool)")), &quitter,
                     quitter.metaObject()->method(quitter.metaObject()->indexOfSlot("quitSoon()")));
    return QApplication::exec();
}

#include "browser_open.moc"
