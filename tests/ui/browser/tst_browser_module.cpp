// The comments browser as the game reaches it: through its module, loaded on first use by the
// program's own loader. This program links no part of the browser, so the module alone makes
// its address scheme known, after the application exists and before the web engine starts.
#include "tests/support/messageboxwatcher.h"

#include "ui/about/browserloader.h"
#include "ui/about/frmabout.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>

using namespace zembrik;

namespace {
constexpr int pageTimeout = 20000;
const QString pageTitle = QStringLiteral("Zembrik comments");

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

class TestBrowserModule : public QObject
{
    Q_OBJECT

    // No AA_ShareOpenGLContexts: like the game, the test leaves the shared context to the
    // loader.
private slots:
    void init();
    void containerStaysMaximised();
    void openingTwiceFromAboutGivesOneWindow();
    void missingModuleIsReportedNotFatal();

private:
    void checkStaysMaximised(QWidget *container);
};

void TestBrowserModule::init()
{
    // The web engine warns of a scheme registered too late or not at all, and then serves it
    // without its flags: the page would lose the limits it is made with.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("scheme"),
                                            QRegularExpression::CaseInsensitiveOption));
}

void TestBrowserModule::checkStaysMaximised(QWidget *container)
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

void TestBrowserModule::containerStaysMaximised()
{
    QWidget *browser = showCommentsBrowser();
    QVERIFY(browser);
    QWidget *container = browser->window();
    QCOMPARE(visibleContainer(), container);
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), pageTitle, pageTimeout);
    QCOMPARE(container->windowTitle(), QStringLiteral("Zembrik Comments - [%1]").arg(pageTitle));
    checkStaysMaximised(container);

    // Closed alone and opened again, the new window goes into the same container, which stays.
    qobject_cast<QMdiSubWindow *>(browser->parentWidget())->close();
    QTRY_COMPARE(container->windowTitle(), QStringLiteral("Zembrik Comments"));
    browser = showCommentsBrowser();
    QCOMPARE(browser->window(), container);
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), pageTitle, pageTimeout);
    checkStaysMaximised(container);
    container->close();
    QTRY_VERIFY(!visibleContainer());
}

void TestBrowserModule::openingTwiceFromAboutGivesOneWindow()
{
    frmAbout *about = frmAbout::showAbout();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    auto *link = about->findChild<QLabel *>("Label1");
    QCOMPARE(link->text(), QStringLiteral("zembrik:comments"));
    const auto clickLink = [&] {
        QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {},
                          link->mapTo(about, link->rect().center()));
    };
    clickLink();
    QTRY_VERIFY_WITH_TIMEOUT(visibleContainer() && visibleContainer()->isActiveWindow(),
                             pageTimeout);
    QWidget *container = visibleContainer();
    auto *child = container->findChild<QWidget *>("frmBrowser");
    QVERIFY(child);
    QTRY_COMPARE_WITH_TIMEOUT(child->windowTitle(), pageTitle, pageTimeout);
    auto *box = child->findChild<QComboBox *>("cboAddress");
    QCOMPARE(box->currentText(), QStringLiteral("zembrik:comments")); // the page's own address
    const int listed = box->count();
    // Found by its class's name: this program does not link the web engine.
    QObject *page = nullptr;
    for (QObject *o : child->findChildren<QObject *>())
        page = o->inherits("QWebEnginePage") ? o : page;
    QVERIFY(page);
    const QMetaObject *meta = page->metaObject();
    QSignalSpy loads(page, meta->method(meta->indexOfSignal("loadStarted()")));

    about->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(about));
    clickLink();
    QTRY_VERIFY(container->isActiveWindow());
    QTest::qWait(300);
    QCOMPARE(loads.size(), 0);
    QCOMPARE(box->count(), listed);
    QCOMPARE(child->windowTitle(), pageTitle);
    QCOMPARE(visibleContainer(), container);
    QCOMPARE(container->findChildren<QMdiSubWindow *>().size(), 1);

    // Closing the child leaves the empty container; closing that closes it all.
    qobject_cast<QMdiSubWindow *>(child->parentWidget())->close();
    QTRY_VERIFY(container->findChildren<QMdiSubWindow *>().isEmpty());
    QVERIFY(container->isVisible());
    container->close();
    about->close();
}

void TestBrowserModule::missingModuleIsReportedNotFatal()
{
    MessageBoxWatcher box;
    // Missing from every folder it is looked for in, as when only the game is installed.
    QCOMPARE(showCommentsBrowser({QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent2")}),
             nullptr);
    QCOMPARE(box.seen, 1);
    QVERIFY2(box.text.startsWith("The comments browser is unavailable"), qPrintable(box.text));
    const QStringList reasons = box.text.section(QStringLiteral("\n\n"), 1).split(u'\n');
    QCOMPARE(reasons.size(), 1); // the same reason is not said twice
}

QTEST_MAIN(TestBrowserModule)
#include "tst_browser_module.moc"
