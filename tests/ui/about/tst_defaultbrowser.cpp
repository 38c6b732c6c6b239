// The comments page in the person's own web browser, as builds without the comments browser
// open it: what the desktop is asked to open, and the built-in page's file.
#include "ui/about/defaultbrowser.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>

using namespace zembrik;

// Stands where the desktop's handler stands, and records what it was asked to open.
class Handler : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestDefaultBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWhatItIsGiven_data();
    void opensWhatItIsGiven();
    void pageFileIsMadeAfresh();
    void unwritableFolderOpensNothing();

private:
    QTemporaryDir m_home;
    Handler m_handler;
};

void TestDefaultBrowser::init()
{
    m_handler.opened.clear();
    for (const char *scheme : {"file", "http", "https", "zembrik"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_handler, "open");
}

void TestDefaultBrowser::cleanup()
{
    for (const char *scheme : {"file", "http", "https", "zembrik"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void TestDefaultBrowser::opensWhatItIsGiven_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("builtIn");
    QTest::newRow("built-in page") << QStringLiteral("zembrik:comments") << true;
    QTest::newRow("web address") << QStringLiteral(
            "https://zembrik.org/comments?from=game&v=2.5.8#form")
                                 << false;
}

void TestDefaultBrowser::opensWhatItIsGiven()
{
    QFETCH(QString, address);
    QFETCH(bool, builtIn);
    const QString folder = m_home.filePath(QLatin1String(QTest::currentDataTag()));
    const QString pageFile = QDir(folder).filePath(QStringLiteral("comments.html"));
    QVERIFY(DefaultBrowser(address, folder).open());

    QCOMPARE(m_handler.opened.size(), 1);
    if (!builtIn) {
        QCOMPARE(m_handler.opened.first().toString(), address); // exactly as it was given
        QVERIFY(!QFile::exists(pageFile));
        return;
    }
    QCOMPARE(m_handler.opened.first(), QUrl::fromLocalFile(pageFile));
    QFile page(pageFile);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    QVERIFY(text.contains("<title>Zembrik comments</title>"));
    QVERIFY(text.contains("action=\"mailto:")); // the form still sends by mail
    QCOMPARE(page.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
}

void TestDefaultBrowser::pageFileIsMadeAfresh()
{
    // A file left from before, open to everyone and with other text, is not written into.
    const QString folder = m_home.filePath(QStringLiteral("again"));
    QVERIFY(QDir().mkpath(folder));
    QFile old(QDir(folder).filePath(QStringLiteral("comments.html")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    QVERIFY(old.setPermissions(old.permissions() | QFile::ReadOther | QFile::WriteOther));

    QVERIFY(DefaultBrowser(QStringLiteral("zembrik:comments"), folder).open());
    QFile page(old.fileName());
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().startsWith("<!DOCTYPE html>"));
    QCOMPARE(page.permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
}

void TestDefaultBrowser::unwritableFolderOpensNothing()
{
    // Where the page cannot be written, no stale or missing file is handed to the browser.
    QFile blocker(m_home.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = blocker.fileName() + QStringLiteral("/zembrik"); // under a file
    QVERIFY(!DefaultBrowser(QStringLiteral("zembrik:comments"), folder).open());
    QVERIFY(!DefaultBrowser(QStringLiteral("zembrik:comments"), QString()).open());
    QCOMPARE(m_handler.opened.size(), 0);
}

QTEST_MAIN(TestDefaultBrowser)
#include "tst_defaultbrowser.moc"
