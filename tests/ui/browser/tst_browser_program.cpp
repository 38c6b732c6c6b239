// The comments browser program's windows, opened, brought forward and closed by the game's
// commands as the program runs them, with the real web engine on X with a window manager.
#include "pageserver.h"

#include "ui/browser/browserprogram.h"
#include "ui/browser/commentsscheme.h"
#include "ui/browser/frmbrowser.h"
#include "ui/browser/mdiform1.h"
#include "ui/common/leakcheck.h"

#include <QtCore/QHash>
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

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>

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

// Another client of the X server, listening on the root window as the window manager does: it
// hears the requests to activate a window that are sent there, and what time each carries.
class RootWatcher
{
public:
    RootWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!isValid())
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &rootEvents);
        // A window of our own, never shown, whose property changes tell the server's time.
        m_clock = xcb_generate_id(m_connection);
        const std::uint32_t clockEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_clock, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &clockEvents);
        const char name[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
                m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        m_activeWindow = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    ~RootWatcher() { xcb_disconnect(m_connection); }

    bool isValid() const { return !xcb_connection_has_error(m_connection); }

    /// The server's time now, as the click of a person now would carry it.
    std::uint32_t now()
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_clock, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_connection);
        while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
            std::uint32_t time = 0;
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            else
                keep(event);
            std::free(event);
            if (time)
                return time;
        }
        return 0;
    }

    /// The times of the requests heard so far to activate WINDOW.
    QList<std::uint32_t> activations(xcb_window_t window)
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            keep(event);
            std::free(event);
        }
        return m_activations.values(window);
    }

private:
    void keep(const xcb_generic_event_t *event)
    {
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return;
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (message->type == m_activeWindow)
            m_activations.insert(message->window, message->data.data32[1]);
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_clock = XCB_WINDOW_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    QMultiHash<xcb_window_t, std::uint32_t> m_activations;
};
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
    void clickTimeReachesTheWindowManager_data();
    void clickTimeReachesTheWindowManager();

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

    // The next click only brings the fresh window forward: its page was not lost.
    QPointer<frmBrowser> kept = fresh;
    QSignalSpy loads(fresh->findChild<QWebEngineView *>("brwWebBrowser")->page(),
                     &QWebEnginePage::loadStarted);
    m_program->run("show");
    QVERIFY(kept);
    QCOMPARE(m_program->browser(), fresh);
    QTest::qWait(300);
    QCOMPARE(loads.size(), 0);
    QCOMPARE(container->findChildren<QMdiSubWindow *>().size(), 1);
}

void TestBrowserProgram::clickTimeReachesTheWindowManager_data()
{
    QTest::addColumn<bool>("open"); // the browser is open already: the click brings it forward
    QTest::newRow("opening") << false;
    QTest::newRow("bringing forward") << true;
}

void TestBrowserProgram::clickTimeReachesTheWindowManager()
{
    // The game hands on the time of the person's click in the startup id; the request to
    // activate the container carries it, since a window manager that prevents focus stealing
    // weighs exactly that time against the person's latest input.
    QFETCH(bool, open);
    RootWatcher watcher;
    QVERIFY(watcher.isValid());
    if (open) {
        m_program->run("show");
        QTRY_VERIFY_WITH_TIMEOUT(m_program->container()->isActiveWindow(), pageTimeout);
    }
    const std::uint32_t time = watcher.now();
    QVERIFY(time != 0);
    m_program->run("show zembrik1-2_TIME" + QByteArray::number(time));
    const auto container = static_cast<xcb_window_t>(m_program->container()->winId());
    const auto heard = [&] {
        QStringList times;
        for (const std::uint32_t t : watcher.activations(container))
            times << QString::number(t);
        return QStringLiteral("the click's time is %1; the requests heard carry: %2")
                .arg(time)
                .arg(times.join(u' '));
    };
    QTRY_VERIFY2_WITH_TIMEOUT(watcher.activations(container).contains(time), qPrintable(heard()),
                              10000);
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
