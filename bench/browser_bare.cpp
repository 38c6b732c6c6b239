// The floor for the browser benchmark: a bare program showing one web view, maximised, with the
// same page, straight from the resources it is built into. Its title becomes the page's once the
// page has loaded, which is what the benchmark watches for.

#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &view,
                     [&view] { view.setWindowTitle(view.title()); });
    view.load(QUrl(QStringLiteral("qrc:/comments.html")));
    view.showMaximized();
    return QApplication::exec();
}
