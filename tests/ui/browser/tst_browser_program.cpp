// The comments browser program's windows, opened, brought forward and closed by the game's
// commands as the program runs them, with the real web engine on X with a window manager.
#include "pageserver.h"

#include "ui/browser/browserprogram.h"
#include "ui/browser/commentsscheme.h"
#include "ui/browser/frmbrowser.h"
#include "ui/browser/leakcheck.h"
#include "ui/browser/mdiform1.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <csignal>

using namespace zembrik;

namespace {
constexpr int pageTimeout = 20000;
const QString pageTitle = QStringLiteral("Zembrik comments");
const QString commentsAddress = QStringLiteral("zembrik:comments");

QWidget *visibleContainer()
{
    QWidget *found = nullptr;
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MDIForm1") && w->isVisible()) {
            found = w;
            ++count;
        }
    }
    return count == 1 ? found : nullptr;
}
} // namespace

class TestBrowserProgram : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        // As the program starts.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        CommentsScheme::registerScheme();
    }

private slots:
    void init();
    void cleanup();
    void containerStaysMaximised();
    void secondShowOnlyBringsForward();
    void quitClosesEveryWindow();
    void pageIsDrawn();
    void lostPageIsOpenedAfresh();

private:
    void checkStaysMaximised(QWidget *container);

    BrowserProgram *m_program = nullptr;
};

void TestBrowserProgram::init()
{
    // The web engine warns of a scheme registered too late or not at all, and then serves it
    // without its flags: the page would lose the limits it is made with.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("scheme"),
                                            QRegularExpression::CaseInsensitiveOption));
    m_program = new BrowserProgram(commentsAddress, QStringLiteral("about:blank"));
}

void TestBrowserProgram::cleanup()
{
    delete m_program->container();
    delete m_program;
}

void TestBrowserProgram::checkStaysMaximised(QWidget *container)
{
    QWindow *window = container->windowHandle();
    QVERIFY(window);
    QSignalSpy states(window, &QWindow::windowStateChanged);
    const WId id = window->winId();
    QTest::qWait(1000); // the fault showed a moment after the page: nothing to wait for but time
    QVERIFY(container->isMaximized());
    QCOMPARE(window->windowStates(), Qt::WindowMaximized);
    QCOMPARE(container->windowHandle(), window);
    QCOMPARE(window->winId(), id); // its native window was not remade
    QCOMPARE(states.size(), 0);
}

void TestBrowserProgram::containerStaysMaximised()
{
    m_program->run("show");
    frmBrowser *browser = m_program->browser();
    QVERIFY(browser);
    QWidget *container = browser->window();
    QCOMPARE(visibleContainer(), container);
    QTRY_VERIFY_WITH_TIMEOUT(container->isActiveWindow(), pageTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), pageTitle, pageTimeout);
    QCOMPARE(container->windowTitle(), QStringLiteral("Zembrik Comments - [%1]").arg(pageTitle));
    checkStaysMaximised(container);

    // Closed alone and opened again, the new window goes into the same container, which stays.
    qobject_cast<QMdiSubWindow *>(browser->parentWidget())->close();
    QTRY_COMPARE(container->windowTitle(), QStringLiteral("Zembrik Comments"));
    m_program->run("show");
    browser = m_program->browser();
    QCOMPARE(browser->window(), container);
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), pageTitle, pageTimeout);
    checkStaysMaximised(container);
}

void TestBrowserProgram::secondShowOnlyBringsForward()
{
    m_program->run("show");
    frmBrowser *browser = m_program->browser();
    QWidget *container = browser->window();
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), pageTitle, pageTimeout);
    auto *box = browser->findChild<QComboBox *>("cboAddress");
    QCOMPARE(box->currentText(), commentsAddress); // the page's own address
    const int listed = box->count();
    QWebEnginePage *page = browser->findChild<QWebEngineView *>("brwWebBrowser")->page();
    QSignalSpy loads(page, &QWebEnginePage::loadStarted);

    // Another window has the focus, the container is even minimised: the game's click brings it
    // back, with the keyboard focus, as it was.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    container->showMinimized();
    QTRY_VERIFY(container->isMinimized());
    m_program->run("show zembrik1-1_TIME0");
    QTRY_VERIFY(container->isActiveWindow());
    QVERIFY(!container->isMinimized());
    QVERIFY(container->isMaximized());
    QCOMPARE(m_program->browser(), browser);
    QTest::qWait(300);
    QCOMPARE(loads.size(), 0);
    QCOMPARE(box->count(), listed);
    QCOMPARE(browser->windowTitle(), pageTitle);
    QCOMPARE(visibleContainer(), container);
    QCOMPARE(container->findChildren<QMdiSubWindow *>().size(), 1);
}

void TestBrowserProgram::quitClosesEveryWindow()
{
    m_program->run("show");
    QWidget *container = m_program->container();
    QTRY_COMPARE_WITH_TIMEOUT(m_program->browser()->windowTitle(), pageTitle, pageTimeout);
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    m_program->run("quit");
    QTRY_VERIFY(!m_program->container());
    QVERIFY(!visibleContainer());
    Q_UNUSED(container);
    // Commands it does not know change nothing.
    m_program->run("open sesame");
    QVERIFY(!m_program->container());
}

void TestBrowserProgram::pageIsDrawn()
{
    // What the X server shows, read back from it: the page was drawn through the shared context.
    PageServer server;
    delete m_program;
    m_program = new BrowserProgram(server.url(QStringLiteral("/green")),
                                   QStringLiteral("about:blank"));
    m_program->run("show");
    QTRY_COMPARE_WITH_TIMEOUT(m_program->browser()->windowTitle(), QStringLiteral("Green"),
                              pageTimeout);
    auto *view = m_program->browser()->findChild<QWidget *>(QStringLiteral("brwWebBrowser"));
    const QPoint centre = view->mapToGlobal(view->rect().center());
    const auto pixel = [&] {
        return view->screen()->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage().pixel(0, 0);
    };
    QTRY_COMPARE_WITH_TIMEOUT(QColor(pixel()), QColor(0, 128, 0), 10000);
}

void TestBrowserProgram::lostPageIsOpenedAfresh()
{
    // The page's process dies (killed, or crashed): the game's next click gets a fresh window
    // with its page, not the empty one left behind.
    m_program->run("show");
    QPointer<frmBrowser> lost = m_program->browser();
    QWidget *container = m_program->container();
    QTRY_COMPARE_WITH_TIMEOUT(lost->windowTitle(), pageTitle, pageTimeout);
    QWebEnginePage *page = lost->findChild<QWebEngineView *>("brwWebBrowser")->page();
    QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
    QVERIFY(page->renderProcessPid() > 0);
    QVERIFY(::kill(pid_t(page->renderProcessPid()), SIGKILL) == 0);
    QVERIFY(ended.wait(pageTimeout));
    m_program->run("show");
    QVERIFY(!lost);
    frmBrowser *fresh = m_program->browser();
    QVERIFY(fresh);
    QCOMPARE(fresh->window(), container);
    QCOMPARE(container->findChildren<QMdiSubWindow *>().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(fresh->windowTitle(), pageTitle, pageTimeout);
}

// As the program ends: leaks are looked for while the GL driver is still loaded.
int main(int argc, char *argv[])
{
    TestBrowserProgram::initMain();
    QApplication app(argc, argv);
    TestBrowserProgram test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int status = QTest::qExec(&test, argc, argv);
    checkLeaksBeforeTheDisplayCloses();
    return status;
}
#include "tst_browser_program.moc"
