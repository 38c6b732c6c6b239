// The floor for the browser benchmark: a bare program showing one web view, maximised, with the
// same page, ending once the page has loaded.

#include <QtCore/QTimer>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app,
                     [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    view.load(QUrl(QStringLiteral("qrc:/comments.html")));
    view.showMaximized();
    return QApplication::exec();
}
