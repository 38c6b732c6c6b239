// The comments browser with the real web engine, against pages this test serves itself.
#include "pageserver.h"
#include "tests/support/messageboxwatcher.h"

#include "ui/about/browserloader.h"
#include "ui/about/frmabout.h"
#include "ui/browser/frmbrowser.h"
#include "ui/browser/mdiform1.h"

#include <QtCore/QTimer>
#include <QtGui/QDesktopServices>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

using namespace zembrik;

namespace {
constexpr int pageTimeout = 20000; // the first start of the web engine takes a while
}

// Receives what the browser hands to the desktop's mail program.
class MailCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void handle(const QUrl &url) { urls << url; }
};

class TestBrowser : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void loadShowsWorkingThenTheTitle();
    void emptyStartAddressDoesNothing();
    void addressListKeepsEachAddressOnce();
    void stopShowsTheCurrentNameAtOnce();
    void backWithoutHistoryStopsAtTheNextTick();
    void backForwardAndRefresh();
    void failingPageStillEndsThePoll();
    void negativeSizesAreSkipped();
    void mailLinksAreHandedOff();
    void openingTwiceFromAboutGivesOneWindow();
    void missingModuleIsReportedNotFatal();

private:
    frmBrowser *open(const QString &start);
    QComboBox *combo() const { return m_browser->findChild<QComboBox *>("cboAddress"); }
    QTimer *timer() const { return m_browser->findChild<QTimer *>("timTimer"); }
    QWebEnginePage *page() const
    {
        return m_browser->findChild<QWebEngineView *>("brwWebBrowser")->page();
    }
    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < combo()->count(); ++i)
            items << combo()->itemText(i);
        return items;
    }
    void typeAndEnter(const QString &text);
    void clickInPage(const QString &selector);
    void waitUntilIdle();

    PageServer *m_server = nullptr;
    MDIForm1 *m_container = nullptr;
    frmBrowser *m_browser = nullptr;
};

void TestBrowser::init()
{
    m_server = new PageServer;
}

void TestBrowser::cleanup()
{
    delete m_container;
    delete m_server;
    m_container = nullptr;
    m_browser = nullptr;
}

frmBrowser *TestBrowser::open(const QString &start)
{
    m_container = new MDIForm1;
    m_container->setAttribute(Qt::WA_DeleteOnClose, false);
    m_container->showMaximized();
    m_browser = new frmBrowser(start);
    m_container->addChild(m_browser);
    m_browser->load();
    return m_browser;
}

void TestBrowser::typeAndEnter(const QString &text)
{
    combo()->lineEdit()->setFocus();
    combo()->setEditText(QString());
    QTest::keyClicks(combo()->lineEdit(), text);
    QTest::keyClick(combo()->lineEdit(), Qt::Key_Return);
}

void TestBrowser::waitUntilIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!timer()->isActive(), pageTimeout);
}

void TestBrowser::loadShowsWorkingThenTheTitle()
{
    const QString a = m_server->url("/a");
    QStringList captions;
    open(a);
    connect(m_browser, &QWidget::windowTitleChanged, this,
            [&](const QString &t) { captions << t; });
    QCOMPARE(listed(), QStringList {a});
    QVERIFY(timer()->isActive());
    QCOMPARE(timer()->interval(), 5);
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page A"), pageTimeout);
    QVERIFY2(captions.contains("Working..."), qPrintable(captions.join(" | ")));
    QCOMPARE(captions.first(), QStringLiteral("Working..."));
    QCOMPARE(listed(), QStringList {a}); // the same text, not listed twice
    QCOMPARE(m_browser->StartingAddress, a);
    QCOMPARE(m_container->windowTitle(), QStringLiteral("Zembrik Comments - [Page A]"));
}

void TestBrowser::emptyStartAddressDoesNothing()
{
    open(QString());
    QCOMPARE(m_browser->windowTitle(), QStringLiteral("Email me your comments"));
    QTest::qWait(300);
    QCOMPARE(listed(), QStringList());
    QVERIFY(!timer()->isActive());
    QVERIFY(page()->url().isEmpty());
    QCOMPARE(m_browser->windowTitle(), QStringLiteral("Email me your comments"));
}

void TestBrowser::addressListKeepsEachAddressOnce()
{
    const QString a = m_server->url("/a"), b = m_server->url("/b");
    open(a);
    waitUntilIdle();
    QSignalSpy loads(page(), &QWebEnginePage::loadStarted);

    typeAndEnter(b); // exactly the typed text
    QVERIFY(timer()->isActive());
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page B"), pageTimeout);
    QCOMPARE(page()->url().toString(), b);
    QCOMPARE(listed(), QStringList({b, a}));
    QCOMPARE(combo()->currentText(), b);
    QCOMPARE(loads.size(), 1); // selecting the new top entry did not navigate again
    QCOMPARE(m_server->requests("/b"), 1);

    // Pick A from the list with the keyboard: it navigates, and moves to the top.
    combo()->setFocus();
    QTest::keyClick(combo(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo()->view()->isVisible());
    QTest::keyClick(combo()->view(), Qt::Key_Down);
    QTest::keyClick(combo()->view(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page A"), pageTimeout);
    waitUntilIdle();
    QCOMPARE(listed(), QStringList({a, b}));
    QCOMPARE(loads.size(), 2);
}

void TestBrowser::stopShowsTheCurrentNameAtOnce()
{
    open(m_server->url("/a"));
    waitUntilIdle();
    typeAndEnter(m_server->url("/slow"));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Working..."), pageTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("/slow"), 1, pageTimeout);

    m_browser->findChild<QAction *>("Stop")->trigger();
    QVERIFY(!timer()->isActive()); // even though the click had just started it
    QCOMPARE(m_browser->windowTitle(), page()->title());
    QVERIFY(m_browser->windowTitle() != QLatin1String("Working..."));
}

void TestBrowser::backWithoutHistoryStopsAtTheNextTick()
{
    open(m_server->url("/a"));
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page A"), pageTimeout);
    m_browser->findChild<QAction *>("Back")->trigger();
    QVERIFY(timer()->isActive());
    QTRY_VERIFY(!timer()->isActive());
    QCOMPARE(m_browser->windowTitle(), QStringLiteral("Page A"));
    QCOMPARE(m_server->requests("/a"), 1);
}

void TestBrowser::backForwardAndRefresh()
{
    const QString a = m_server->url("/a"), b = m_server->url("/b");
    open(a);
    waitUntilIdle();
    typeAndEnter(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page B"), pageTimeout);
    waitUntilIdle();

    struct Step
    {
        const char *key;
        QString url;
        QString title;
    };
    const Step steps[]
            = {{"Back", a, "Page A"}, {"Forward", b, "Page B"}, {"Refresh", b, "Page B"}};
    int requestsOfB = 0;
    for (const Step &step : steps) {
        requestsOfB = m_server->requests("/b");
        m_browser->toolbarClicked(QString::fromLatin1(step.key));
        QVERIFY(timer()->isActive());
        waitUntilIdle();
        QTRY_COMPARE_WITH_TIMEOUT(page()->url().toString(), step.url, pageTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), step.title, pageTimeout);
    }
    QCOMPARE(m_server->requests("/b"), requestsOfB + 1); // the refresh asked again
    QCOMPARE(listed(), QStringList({b, a}));

    // Keys are compared exactly: another case is no button at all, but starts the poll.
    m_browser->toolbarClicked(QStringLiteral("back"));
    waitUntilIdle();
    QCOMPARE(page()->url().toString(), b);
}

void TestBrowser::failingPageStillEndsThePoll()
{
    open(m_server->url("/fail"));
    waitUntilIdle();
    QVERIFY(!m_browser->windowTitle().isEmpty());
    QCOMPARE(m_browser->windowTitle(), page()->title());
    QVERIFY(m_browser->windowTitle() != QLatin1String("Working..."));
}

void TestBrowser::negativeSizesAreSkipped()
{
    open(QString());
    auto *view = m_browser->findChild<QWebEngineView *>("brwWebBrowser");
    const int comboWidth = combo()->width();
    const QSize viewSize = view->size();
    QCOMPARE(view->pos(), QPoint(3, 81)); // 50, 1215 twips
    QCOMPARE(combo()->pos(), QPoint(3, 22)); // moved to 50, 330 at load
    QCOMPARE(comboWidth, m_browser->width() - 7);
    QCOMPARE(viewSize, QSize(m_browser->width() - 7, m_browser->height() - 88));

    auto *sub = qobject_cast<QMdiSubWindow *>(m_browser->parentWidget());
    sub->showMinimized();
    QCOMPARE(combo()->width(), comboWidth);
    QCOMPARE(view->size(), viewSize);
    sub->showMaximized();
    QCOMPARE(view->size(), viewSize);

    // Too small for any of the three: each keeps its previous size; a width that still fits
    // is applied while the height that does not is skipped.
    sub->showNormal();
    QVERIFY(m_browser->isVisible());
    const int normalComboWidth = combo()->width();
    const QSize normalViewSize = view->size();
    m_browser->resize(5, 5);
    QCOMPARE(combo()->width(), normalComboWidth);
    QCOMPARE(view->size(), normalViewSize);
    m_browser->resize(200, 50);
    QCOMPARE(combo()->width(), 193);
    QCOMPARE(view->size(), QSize(193, normalViewSize.height()));
}

void TestBrowser::clickInPage(const QString &selector)
{
    // A real click, as a person makes it: the web engine hands a mail link to the desktop only
    // when a user's gesture asked for it.
    QRect box;
    page()->runJavaScript(
            QStringLiteral("(() => { const r = document.querySelector('%1')"
                           ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
                    .arg(selector),
            [&box](const QVariant &v) {
                const QVariantList r = v.toList();
                if (r.size() == 4)
                    box = QRectF(r[0].toReal(), r[1].toReal(), r[2].toReal(), r[3].toReal())
                                  .toRect();
            });
    QTRY_VERIFY_WITH_TIMEOUT(box.isValid(), pageTimeout);
    auto *view = m_browser->findChild<QWebEngineView *>("brwWebBrowser");
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, box.center());
}

void TestBrowser::mailLinksAreHandedOff()
{
    MailCatcher mail;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "handle");
    open(m_server->url("/mail"));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Mail"), pageTimeout);
    waitUntilIdle();
    clickInPage(QStringLiteral("#m"));
    QTRY_COMPARE_WITH_TIMEOUT(mail.urls.size(), 1, pageTimeout);
    QCOMPARE(mail.urls.first(), QUrl("mailto:someone@example.org?subject=Hi"));
    QTest::qWait(300);
    QCOMPARE(mail.urls.size(), 1); // handed over once
    QCOMPARE(page()->url().toString(), m_server->url("/mail")); // not loaded in the view

    // Typed into the address box, it is handed over too, and the poll still ends.
    typeAndEnter(QStringLiteral("mailto:someone@example.org"));
    QTRY_COMPARE_WITH_TIMEOUT(mail.urls.size(), 2, pageTimeout);
    waitUntilIdle();
    QCOMPARE(m_browser->windowTitle(), QStringLiteral("Mail"));

    // The built-in comments page sends its form the same way.
    typeAndEnter(QStringLiteral("qrc:/comments.html"));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Zembrik comments"),
                              pageTimeout);
    waitUntilIdle();
    page()->runJavaScript(QStringLiteral("document.getElementById('body').value = 'Nice game'"));
    clickInPage(QStringLiteral("button"));
    QTRY_COMPARE_WITH_TIMEOUT(mail.urls.size(), 3, pageTimeout);
    const QUrl sent = mail.urls.last();
    QCOMPARE(sent.scheme(), QStringLiteral("mailto"));
    QVERIFY2(sent.toString().contains("body=Nice"), qPrintable(sent.toString()));
    QCOMPARE(page()->url().toString(), QStringLiteral("qrc:/comments.html"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void TestBrowser::openingTwiceFromAboutGivesOneWindow()
{
    frmAbout *about = frmAbout::showAbout();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    auto *link = about->findChild<QLabel *>("Label1");
    QTest::mouseClick(link, Qt::LeftButton);
    QWidget *browser = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(browser = QApplication::activeWindow(), pageTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow()
                                     && QApplication::activeWindow()->objectName() == "MDIForm1",
                             pageTimeout);
    QWidget *container = QApplication::activeWindow();
    auto *child = container->findChild<QWidget *>("frmBrowser");
    QVERIFY(child);
    QTRY_COMPARE_WITH_TIMEOUT(child->windowTitle(), QStringLiteral("Zembrik comments"),
                              pageTimeout);
    auto *view = child->findChild<QWebEngineView *>("brwWebBrowser");
    QSignalSpy loads(view->page(), &QWebEnginePage::loadStarted);
    const int listed = child->findChild<QComboBox *>("cboAddress")->count();

    about->activateWindow();
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(loads.size(), 0);
    QCOMPARE(child->findChild<QComboBox *>("cboAddress")->count(), listed);
    QCOMPARE(child->windowTitle(), QStringLiteral("Zembrik comments"));
    int containers = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        containers += w->objectName() == QLatin1String("MDIForm1") && w->isVisible();
    QCOMPARE(containers, 1);
    QCOMPARE(container->findChildren<QMdiSubWindow *>().size(), 1);

    // Closing the child leaves the empty container; closing that closes it all.
    qobject_cast<QMdiSubWindow *>(child->parentWidget())->close();
    QTRY_VERIFY(container->findChildren<QMdiSubWindow *>().isEmpty());
    QVERIFY(container->isVisible());
    container->close();
    about->close();
}

void TestBrowser::missingModuleIsReportedNotFatal()
{
    MessageBoxWatcher box;
    QCOMPARE(showCommentsBrowser({QStringLiteral("/nonexistent")}), nullptr);
    QCOMPARE(box.seen, 1);
    QVERIFY2(box.text.startsWith("The comments browser is unavailable"), qPrintable(box.text));
}

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
