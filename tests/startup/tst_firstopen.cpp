// The web engine's cost, OpenGL included, is paid on the comments browser's first opening and not
// before: the game window shows with no OpenGL context and no GL driver in the process, and the
// first opening makes the context, says nothing of it and draws a page served here.
//
// Run on a real X server (xcb), where Qt has a GL driver to load.

#include "tests/ui/browser/pageserver.h"
#include "ui/about/frmabout.h"
#include "ui/game/main.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QOpenGLContext>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

using namespace zembrik;

namespace {

QStringList s_messages;
QtMessageHandler s_previousHandler = nullptr;

void keepMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg)
        s_messages << message;
    s_previousHandler(type, context, message);
}

// The drivers behind libglvnd's dispatch libraries, which Qt links whether or not GL is used.
QStringList glDriversMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps unreadable")};
    static const QRegularExpression driver(
            QStringLiteral(R"((_dri\.so|libGLX_mesa|libEGL_mesa|libgallium|libGLX_nvidia))"));
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line).section(u' ', -1);
        if (driver.match(path).hasMatch() && !found.contains(path))
            found << path;
    }
    return found;
}

QWidget *topLevel(const char *name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

class TestFirstOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { s_previousHandler = qInstallMessageHandler(keepMessages); }
    void gameStartsWithoutOpenGL();
    void firstOpeningMakesTheContextAndDraws();
    void cleanupTestCase();
};

void TestFirstOpen::gameStartsWithoutOpenGL()
{
    auto *game = new Main;
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game));
    QTest::qWait(50); // the first frame's paint has run

    QVERIFY(!QOpenGLContext::globalShareContext());
    QCOMPARE(glDriversMapped(), QStringList());
}

void TestFirstOpen::firstOpeningMakesTheContextAndDraws()
{
    // Opened as a person opens it: the About dialog's link, clicked on the dialog's window.
    frmAbout *about = frmAbout::showAbout();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    auto *link = about->findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(link);
    QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {},
                      link->mapTo(about, link->rect().center()));

    QWidget *container = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((container = topLevel("MDIForm1")), 20000);
    QVERIFY(QOpenGLContext::globalShareContext());
    QVERIFY2(!glDriversMapped().isEmpty(), "the web engine runs, so a GL driver is in use");

    auto *view = container->findChild<QWidget *>(QStringLiteral("brwWebBrowser"));
    QVERIFY(view);
    PageServer server;
    view->setProperty("url", QUrl(server.url(QStringLiteral("/green"))));
    QTRY_VERIFY_WITH_TIMEOUT(container->windowTitle().contains(QLatin1String("[Green]")), 20000);

    // What the X server shows, read back from it: the page was drawn through the shared context.
    const QPoint centre = view->mapToGlobal(view->rect().center());
    auto pixel = [&] {
        return container->screen()
                ->grabWindow(0, centre.x(), centre.y(), 1, 1)
                .toImage()
                .pixel(0, 0);
    };
    QTRY_COMPARE_WITH_TIMEOUT(QColor(pixel()), QColor(0, 128, 0), 10000);

    static const QRegularExpression startUpMessage(
            QStringLiteral("OpenGL|GL Type|WebEngine|share|context"),
            QRegularExpression::CaseInsensitiveOption);
    QCOMPARE(s_messages.filter(startUpMessage), QStringList());
}

void TestFirstOpen::cleanupTestCase()
{
    // As the program ends: every window closed and unloaded.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestFirstOpen)
#include "tst_firstopen.moc"
