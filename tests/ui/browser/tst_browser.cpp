// The comments browser with the real web engine, against pages this test serves itself. Keys and
// clicks go to the container's window, so that the toolkit routes them as a desktop's are.
#include "pageserver.h"

#include "ui/browser/browserlayout.h"
#include "ui/browser/commentsscheme.h"
#include "ui/browser/frmbrowser.h"
#include "ui/browser/mdiform1.h"
#include "ui/common/twips.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtSvg/QSvgRenderer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWebEngineCore/QWebEngineHttpRequest>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QToolBar>

using namespace zembrik;

namespace {
constexpr int pageTimeout = 20000; // the first start of the web engine takes a while
const QString commentsAddress = QStringLiteral("zembrik:comments");
} // namespace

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
    static void initMain()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        CommentsScheme::registerScheme(); // as the browser program does at its start
    }

private slots:
    void init();
    void cleanup();

    void loadShowsWorkingThenTheTitle();
    void containerShowsTheCaptionAlone();
    void emptyStartAddressDoesNothing();
    void maximisedChildHasNoFrameOfItsOwn();
    void typedAddressNavigatesOnce_data();
    void typedAddressNavigatesOnce();
    void typedTextIsUsedAsTyped_data();
    void typedTextIsUsedAsTyped();
    void reenteringThePageShowsItsAddress();
    void addressListKeepsEachAddressOnce();
    void busyEndsAfterSameDocumentNavigation_data();
    void busyEndsAfterSameDocumentNavigation();
    void stopShowsTheCurrentNameAtOnce();
    void backWithoutHistoryStopsAtTheNextTick();
    void backForwardAndRefresh();
    void homeAndSearchGoToTheirPages_data();
    void homeAndSearchGoToTheirPages();
    void failingPageStillEndsThePoll();
    void negativeSizesAreSkipped();
    void mailLinksAreHandedOff();
    void commentsPageReachesNoFileAndNoWeb();
    void commentsPageAnswersGetAlone_data();
    void commentsPageAnswersGetAlone();
    void otherMethodsGetNoPage();
    void toolbarShowsOurOwnPictures();

private:
    frmBrowser *open(const QString &start);
    QWindow *window() const { return m_container->windowHandle(); }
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
    void click(QWidget *widget);
    void press(const char *key);
    void typeAndEnter(const QString &text);
    void clickInPage(const QString &selector);
    QVariant evaluate(const QString &script);
    void waitUntilIdle();

    PageServer *m_server = nullptr;
    MDIForm1 *m_container = nullptr;
    frmBrowser *m_browser = nullptr;
    QList<std::pair<QString, QString>> m_containerTitles; // shown, designed
};

void TestBrowser::init()
{
    m_server = new PageServer;
    m_containerTitles.clear();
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
    // In the order the browser program opens it: the window goes in before the container first
    // shows.
    m_container = new MDIForm1;
    m_container->setAttribute(Qt::WA_DeleteOnClose, false);
    // Every title it shows, each with the one designed for that moment: the child's caption
    // while the child is maximised, its own caption alone otherwise.
    connect(m_container, &QWidget::windowTitleChanged, this, [this](const QString &title) {
        const auto *sub
                = m_browser ? qobject_cast<QMdiSubWindow *>(m_browser->parentWidget()) : nullptr;
        m_containerTitles.append(
                {title,
                 sub && sub->isMaximized()
                         ? QStringLiteral("Zembrik Comments - [%1]").arg(m_browser->windowTitle())
                         : QStringLiteral("Zembrik Comments")});
    });
    m_browser = new frmBrowser(start, m_server->url("/search.html"));
    m_container->addChild(m_browser);
    m_container->showMaximized();
    m_container->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_container)); }();
    m_browser->load();
    return m_browser;
}

void TestBrowser::click(QWidget *widget)
{
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      widget->mapTo(m_container, widget->rect().center()));
}

void TestBrowser::press(const char *key)
{
    auto *toolbar = m_browser->findChild<QToolBar *>("tbToolBar");
    click(toolbar->widgetForAction(m_browser->findChild<QAction *>(key)));
}

void TestBrowser::typeAndEnter(const QString &text)
{
    click(combo());
    QTRY_VERIFY(combo()->hasFocus());
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
    QTest::keyClick(window(), Qt::Key_Return);
}

void TestBrowser::waitUntilIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!timer()->isActive(), pageTimeout);
}

QVariant TestBrowser::evaluate(const QString &script)
{
    QVariant result;
    bool done = false;
    page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, pageTimeout); }();
    return result;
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

void TestBrowser::containerShowsTheCaptionAlone()
{
    // Every title while two pages load, not the last alone: a task bar shows each of them.
    open(m_server->url("/a"));
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page A"), pageTimeout);
    typeAndEnter(m_server->url("/b"));
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page B"), pageTimeout);
    QStringList shown;
    for (const auto &[title, designed] : m_containerTitles) {
        shown << title;
        QVERIFY2(title == designed,
                 qPrintable(QStringLiteral("\"%1\" where \"%2\" belongs; shown: %3")
                                    .arg(title, designed, shown.join(" | "))));
    }
    QVERIFY2(shown.contains("Zembrik Comments - [Working...]"), qPrintable(shown.join(" | ")));
    QCOMPARE(shown.constLast(), QStringLiteral("Zembrik Comments - [Page B]"));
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

void TestBrowser::maximisedChildHasNoFrameOfItsOwn()
{
    open(QString());
    auto *sub = qobject_cast<QMdiSubWindow *>(m_browser->parentWidget());
    QVERIFY(sub->isMaximized());
    // The window fills its maximised frame: no title bar, no border of its own.
    QCOMPARE(sub->geometry(), m_container->area()->viewport()->rect());
    QCOMPARE(m_browser->geometry(), sub->rect());
    QCOMPARE(m_container->windowTitle(),
             QStringLiteral("Zembrik Comments - [Email me your comments]"));

    // Restored, it has its title bar again, and the container its own caption.
    sub->showNormal();
    QVERIFY(m_browser->y() > 0);
    QCOMPARE(m_browser->size(), // at its designed size, not shrunk to a title bar
             twipsToPixels(QRect(QPoint(), browserlayout::browserClient), layoutDpi(m_browser))
                     .size());
    QCOMPARE(m_container->windowTitle(), QStringLiteral("Zembrik Comments"));
    sub->showMaximized();
    QCOMPARE(m_browser->geometry(), sub->rect());
}

void TestBrowser::typedAddressNavigatesOnce_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("new address") << "/b";
    QTest::newRow("address in the list") << "/a";
}

void TestBrowser::typedAddressNavigatesOnce()
{
    QFETCH(QString, path);
    open(m_server->url("/a"));
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page A"), pageTimeout);
    const int before = m_server->requests(path);

    typeAndEnter(m_server->url(path));
    QVERIFY(timer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(path), before + 1, pageTimeout);
    waitUntilIdle();
    QCOMPARE(page()->url().toString(), m_server->url(path));
    // Another page typed after it is asked for once too, so nothing of the first is pending.
    typeAndEnter(m_server->url("/search.html"));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("/search.html"), 1, pageTimeout);
    waitUntilIdle();
    QCOMPARE(m_server->requests(path), before + 1);
}

void TestBrowser::typedTextIsUsedAsTyped_data()
{
    QTest::addColumn<QString>("visited");
    QTest::addColumn<QString>("typed");
    QTest::newRow("the site's root after one of its pages") << "/a"
                                                            << "/";
    QTest::newRow("part of a page's name") << "/search.html"
                                           << "/sea";
}

void TestBrowser::typedTextIsUsedAsTyped()
{
    QFETCH(QString, visited);
    QFETCH(QString, typed);
    open(m_server->url(visited));
    waitUntilIdle();
    QCOMPARE(m_server->requests(visited), 1);

    typeAndEnter(m_server->url(typed));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(typed), 1, pageTimeout);
    waitUntilIdle();
    QCOMPARE(m_server->requests(visited), 1);
    QCOMPARE(page()->url().toString(), m_server->url(typed));
    QCOMPARE(listed(), QStringList({m_server->url(typed), m_server->url(visited)}));
}

void TestBrowser::reenteringThePageShowsItsAddress()
{
    const QString a = m_server->url("/a");
    open(a);
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page A"), pageTimeout);

    // The same page, typed without its scheme: loaded again, its address does not change.
    QString bare = a;
    bare.remove(QStringLiteral("http://"));
    typeAndEnter(bare);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("/a"), 2, pageTimeout);
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(combo()->currentText(), a, pageTimeout);
    QCOMPARE(listed(), QStringList {a});
    QCOMPARE(m_browser->windowTitle(), QStringLiteral("Page A"));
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
    QTest::keyClick(window(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo()->view()->isVisible());
    QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page A"), pageTimeout);
    waitUntilIdle();
    QCOMPARE(listed(), QStringList({a, b}));
    QCOMPARE(loads.size(), 2);
    QCOMPARE(m_server->requests("/a"), 2);
}

void TestBrowser::busyEndsAfterSameDocumentNavigation_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("path"); // where the page is afterwards
    QTest::newRow("Back within the page") << "Back"
                                          << "/anchors";
    QTest::newRow("Forward within the page") << "Forward"
                                             << "/anchors#x";
    QTest::newRow("typed #fragment") << "#y"
                                     << "/anchors#y";
    QTest::newRow("javascript:void(0)") << "javascript:void(0)"
                                        << "/anchors#x";
}

void TestBrowser::busyEndsAfterSameDocumentNavigation()
{
    QFETCH(QString, how);
    QFETCH(QString, path);
    open(m_server->url("/anchors"));
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Anchors"), pageTimeout);
    clickInPage(QStringLiteral("#down")); // a person's click: it makes an entry in the history
    QTRY_COMPARE_WITH_TIMEOUT(page()->url().toString(), m_server->url("/anchors#x"), pageTimeout);
    if (how == QLatin1String("Forward")) {
        press("Back");
        waitUntilIdle();
        QTRY_COMPARE_WITH_TIMEOUT(page()->url().toString(), m_server->url("/anchors"), pageTimeout);
    }

    // The poll ends only from its own tick, so a tick shows it ran: with Qt 6.8 the key events
    // given to the window are handled with the events they cause, and a move within the page
    // may be over, the poll with it, by the time the last key has been given.
    QSignalSpy polled(timer(), &QTimer::timeout);
    if (how == QLatin1String("Back") || how == QLatin1String("Forward"))
        press(how.toLatin1().constData());
    else if (how.startsWith(u'#'))
        typeAndEnter(m_server->url("/anchors") + how);
    else
        typeAndEnter(how);
    waitUntilIdle();
    QVERIFY(!polled.isEmpty());
    QCOMPARE(m_browser->windowTitle(), QStringLiteral("Anchors"));
    QCOMPARE(page()->url().toString(), m_server->url(path));
    QCOMPARE(m_server->requests("/anchors"), 1); // none of them loaded the page again
    if (!how.startsWith(QLatin1String("javascript")))
        QCOMPARE(combo()->currentText(), m_server->url(path));
}

void TestBrowser::stopShowsTheCurrentNameAtOnce()
{
    open(m_server->url("/a"));
    waitUntilIdle();
    typeAndEnter(m_server->url("/slow"));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Working..."), pageTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("/slow"), 1, pageTimeout);

    press("Stop");
    QVERIFY(!timer()->isActive()); // even though the click had just started it
    QCOMPARE(m_browser->windowTitle(), page()->title());
    QVERIFY(m_browser->windowTitle() != QLatin1String("Working..."));
}

void TestBrowser::backWithoutHistoryStopsAtTheNextTick()
{
    open(m_server->url("/a"));
    waitUntilIdle();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page A"), pageTimeout);
    // The button is disabled without history; its action is what the window answers.
    m_browser->toolbarClicked(QStringLiteral("Back"));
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
        press(step.key);
        QVERIFY(timer()->isActive());
        waitUntilIdle();
        QTRY_COMPARE_WITH_TIMEOUT(page()->url().toString(), step.url, pageTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), step.title, pageTimeout);
        QCOMPARE(combo()->currentText(), step.url);
    }
    QCOMPARE(m_server->requests("/b"), requestsOfB + 1); // the refresh asked again
    QCOMPARE(listed(), QStringList({b, a}));

    // Keys are compared exactly: another case is no button at all, but starts the poll.
    m_browser->toolbarClicked(QStringLiteral("back"));
    waitUntilIdle();
    QCOMPARE(page()->url().toString(), b);
}

void TestBrowser::homeAndSearchGoToTheirPages_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("Home: the comments page") << "Home"
                                             << "/a"
                                             << "Page A";
    QTest::newRow("Search") << "Search"
                            << "/search.html"
                            << "Search page";
}

void TestBrowser::homeAndSearchGoToTheirPages()
{
    QFETCH(QString, key);
    QFETCH(QString, path);
    QFETCH(QString, title);
    open(m_server->url("/a")); // the start page is the home page
    waitUntilIdle();
    typeAndEnter(m_server->url("/b"));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Page B"), pageTimeout);
    waitUntilIdle();
    const int before = m_server->requests(path);

    press(key.toLatin1().constData());
    QVERIFY(timer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(path), before + 1, pageTimeout);
    waitUntilIdle();
    QCOMPARE(page()->url().toString(), m_server->url(path));
    QCOMPARE(m_browser->windowTitle(), title);
    QCOMPARE(combo()->currentText(), m_server->url(path));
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
    // A real click, as a person makes it: the web engine hands a mail link to the desktop, and
    // keeps an in-page link in the history, only when a user's gesture asked for it.
    const QVariantList r = evaluate(QStringLiteral("(() => { const r = document.querySelector('%1')"
                                                   ".getBoundingClientRect();"
                                                   " return [r.x, r.y, r.width, r.height]; })()")
                                            .arg(selector))
                                   .toList();
    QCOMPARE(r.size(), 4);
    const QRect box = QRectF(r[0].toReal(), r[1].toReal(), r[2].toReal(), r[3].toReal()).toRect();
    auto *view = m_browser->findChild<QWebEngineView *>("brwWebBrowser");
    QTest::mouseClick(window(), Qt::LeftButton, {}, view->mapTo(m_container, box.center()));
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
    typeAndEnter(commentsAddress);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Zembrik comments"),
                              pageTimeout);
    waitUntilIdle();
    QCOMPARE(combo()->currentText(), commentsAddress);
    evaluate(QStringLiteral("document.getElementById('body').value = 'Nice game, 1+1'"));
    clickInPage(QStringLiteral("button"));
    QTRY_COMPARE_WITH_TIMEOUT(mail.urls.size(), 3, pageTimeout);
    const QUrl sent = mail.urls.last();
    QCOMPARE(sent.scheme(), QStringLiteral("mailto"));
    // Blanks as %20, not "+", which a mail program would show as it is.
    QCOMPARE(sent.toString(QUrl::FullyEncoded).section(u'?', 1),
             QStringLiteral("subject=Zembrik%20comments&body=Nice%20game%2C%201%2B1"));
    QCOMPARE(page()->url().toString(), commentsAddress);
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void TestBrowser::commentsPageReachesNoFileAndNoWeb()
{
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.filePath("p.png")));
    const QString fileUrl = QUrl::fromLocalFile(dir.filePath("p.png")).toString();
    // The picture's width once it has loaded, or 0 once it has failed.
    const auto loadPicture = [&](const QString &url) {
        evaluate(QStringLiteral("window.probed = undefined; (() => { const i = new Image();"
                                " i.onload = () => { window.probed = i.naturalWidth; };"
                                " i.onerror = () => { window.probed = 0; }; i.src = '%1'; })()")
                         .arg(url));
        QVariant result;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((result = evaluate(QStringLiteral("window.probed"))).isValid(),
                                     pageTimeout);
        }();
        return result.toInt();
    };

    // A web page reaches its own server: the probe itself works.
    open(m_server->url("/a"));
    waitUntilIdle();
    QCOMPARE(loadPicture(m_server->url("/probe")), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests("/probe") > 0, pageTimeout);
    const int asked = m_server->requests("/probe");

    // The comments page, at the program's own address, reaches neither the web nor files.
    typeAndEnter(commentsAddress);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Zembrik comments"),
                              pageTimeout);
    waitUntilIdle();
    QCOMPARE(page()->url().toString(), commentsAddress);
    QCOMPARE(loadPicture(m_server->url("/probe")), 0);
    QCOMPARE(loadPicture(fileUrl), 0);
    QCOMPARE(m_server->requests("/probe"), asked);

    // Any other address of the scheme is not found.
    typeAndEnter(QStringLiteral("zembrik:other"));
    waitUntilIdle();
    QVERIFY(m_browser->windowTitle() != QLatin1String("Zembrik comments"));
}

void TestBrowser::commentsPageAnswersGetAlone_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("served");
    QTest::newRow("GET") << QByteArray("GET") << commentsAddress << true;
    QTest::newRow("POST") << QByteArray("POST") << commentsAddress << false;
    QTest::newRow("HEAD") << QByteArray("HEAD") << commentsAddress << false;
    QTest::newRow("PUT") << QByteArray("PUT") << commentsAddress << false;
    QTest::newRow("lower-case get") << QByteArray("get") << commentsAddress << false;
    QTest::newRow("other path") << QByteArray("GET") << QStringLiteral("zembrik:other") << false;
    QTest::newRow("with a query") << QByteArray("GET") << QStringLiteral("zembrik:comments?x=1")
                                  << false;
}

void TestBrowser::commentsPageAnswersGetAlone()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, address);
    QFETCH(bool, served);
    QCOMPARE(CommentsScheme::serves(method, QUrl(address)), served);
}

void TestBrowser::otherMethodsGetNoPage()
{
    open(commentsAddress);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->windowTitle(), QStringLiteral("Zembrik comments"),
                              pageTimeout);
    waitUntilIdle();

    // The page asks its own address with HEAD: no answer comes.
    evaluate(QStringLiteral("window.answer = undefined; fetch('%1', {method: 'HEAD'}).then("
                            "r => { window.answer = r.status; }, () => { window.answer = -1; })")
                     .arg(commentsAddress));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("window.answer")).toInt(), -1, pageTimeout);

    // A form sent to it with POST: no page.
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    page()->load(QWebEngineHttpRequest::postRequest(
            QUrl(commentsAddress), {{QStringLiteral("body"), QStringLiteral("x")}}));
    QVERIFY(finished.wait(pageTimeout));
    QCOMPARE(finished.constLast().at(0).toBool(), false);
}

void TestBrowser::toolbarShowsOurOwnPictures()
{
    // A theme that has none of the six: each button shows the program's own picture.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    open(QString());
    QIcon::setThemeName(theme);
    QList<QImage> shown;
    for (const char *key : {"Back", "Forward", "Stop", "Refresh", "Home", "Search"}) {
        const QIcon icon = m_browser->findChild<QAction *>(key)->icon();
        const QImage image = icon.pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32);
        QSvgRenderer svg(QStringLiteral(":/zembrik/toolbar/%1.svg").arg(QByteArray(key).toLower()));
        QVERIFY2(svg.isValid(), key);
        QImage own(24, 24, QImage::Format_ARGB32);
        own.fill(Qt::transparent);
        QPainter painter(&own);
        svg.render(&painter);
        painter.end();
        QVERIFY2(image == own, key);
        QVERIFY2(!shown.contains(image), key); // six different pictures
        shown << image;
    }
}

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
