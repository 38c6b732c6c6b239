// The game's side of the comments browser, with real processes that fail as a browser can: the
// person hears of it once for each click, and nothing is started again behind their back.
#include "tests/support/messageboxwatcher.h"

#include "ui/about/browserlauncher.h"
#include "ui/common/browserprotocol.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace zembrik;

class TestBrowserLauncher : public QObject
{
    Q_OBJECT

private slots:
    void failureAtStartIsSaidOnce_data();
    void failureAtStartIsSaidOnce();
    void failureAfterAnEarlierBrowserIsSaid();
    void showWhileItEnds_data();
    void showWhileItEnds();
    void exitWhileItStartsLetsItClose();
    void clickTimeIsHandedOn();

private:
    QString program(const QByteArray &script);
    int runs() const;

    QTemporaryDir m_dir;
};

QString TestBrowserLauncher::program(const QByteArray &script)
{
    const QString path = m_dir.filePath(QStringLiteral("browser"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write("#!/bin/sh\n" + script + '\n');
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(m_dir.filePath(QStringLiteral("runs")));
    QFile::remove(m_dir.filePath(QStringLiteral("closed")));
    return path;
}

// How many times the program was started: a script that starts with Started adds a line to the
// file "runs" beside it.
constexpr char Started[] = "echo >>\"${0%/*}/runs\"\n";

int TestBrowserLauncher::runs() const
{
    QFile file(m_dir.filePath(QStringLiteral("runs")));
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

void TestBrowserLauncher::failureAtStartIsSaidOnce_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: there is no program at all
    QTest::addColumn<QString>("reason"); // what the message says; empty: no message
    QTest::newRow("missing") << QByteArray() << QStringLiteral("No such file or directory");
    QTest::newRow("not allowed to run") << QByteArray("-") << QStringLiteral("Permission denied");
    QTest::newRow("ends at once") << QByteArray("exit 1") << QStringLiteral("status 1");
    QTest::newRow("ends before its window")
            << QByteArray("read command; exit 0") << QStringLiteral("status 0");
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << QStringLiteral("unexpectedly");
    QTest::newRow("told the person itself")
            << QByteArray("exit ") + QByteArray::number(browserprotocol::ToldThePerson)
            << QString();
}

void TestBrowserLauncher::failureAtStartIsSaidOnce()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    const QString path
            = script.isEmpty() ? m_dir.filePath(QStringLiteral("none")) : program(script);
    if (script == "-")
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const bool told = script.endsWith(QByteArray::number(browserprotocol::ToldThePerson));

    MessageBoxWatcher box;
    BrowserLauncher launcher(path);
    QSignalSpy unavailable(&launcher, &BrowserLauncher::unavailable);
    for (int click = 1; click <= 2; ++click) {
        launcher.show();
        QTRY_COMPARE(unavailable.size(), click);
        QTest::qWait(300); // it is not started again by itself
        QVERIFY(!launcher.isRunning());
        QCOMPARE(unavailable.size(), click);
        QCOMPARE(box.seen, told ? 0 : click);
    }
    if (told)
        return;
    QVERIFY2(box.text.startsWith(QStringLiteral(
                     "The comments browser is unavailable: it could not be started.")),
             qPrintable(box.text));
    if (!reason.isEmpty())
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("Zembrik"));
}

void TestBrowserLauncher::failureAfterAnEarlierBrowserIsSaid()
{
    // The first browser puts up its window and is closed by the person; the next one fails
    // before its window. The first one's answer does not stand for the second.
    const QString path = program(QByteArray(Started) + R"sh(read -r verb activation
[ "$(wc -l <"${0%/*}/runs")" -gt 1 ] && exit 1
echo shown)sh");
    MessageBoxWatcher box;
    BrowserLauncher launcher(path);
    QSignalSpy shown(&launcher, &BrowserLauncher::shown);
    QSignalSpy unavailable(&launcher, &BrowserLauncher::unavailable);
    launcher.show();
    QTRY_COMPARE(shown.size(), 1);
    QTRY_VERIFY(!launcher.isRunning());
    QCOMPARE(unavailable.size(), 0);

    launcher.show();
    QTRY_COMPARE(unavailable.size(), 1);
    QCOMPARE(runs(), 2);
    QCOMPARE(box.seen, 1);
    QVERIFY2(box.text.contains(QStringLiteral("status 1")), qPrintable(box.text));
}

void TestBrowserLauncher::showWhileItEnds_data()
{
    // The browser answers the first show; what it does with the second is the row's, and then
    // it ends, as when the person closes its last window.
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("running");
    // The person closes it afterwards: it stays closed.
    QTest::newRow("answered") << QByteArray("echo shown; exit 0") << 1 << false;
    // It was closing just then, and never answers: the click gets a fresh browser.
    QTest::newRow("closing as it came") << QByteArray("exit 0") << 2 << true;
}

void TestBrowserLauncher::showWhileItEnds()
{
    QFETCH(QByteArray, second);
    QFETCH(int, runs);
    QFETCH(bool, running);
    const QString path = program(QByteArray(Started) + "read -r verb activation; echo shown\n"
                                 + "read -r verb activation || exit 0\n" + second);
    MessageBoxWatcher box;
    BrowserLauncher launcher(path);
    QSignalSpy shown(&launcher, &BrowserLauncher::shown);
    QSignalSpy unavailable(&launcher, &BrowserLauncher::unavailable);
    launcher.show();
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY(launcher.isRunning());
    launcher.show();
    QTRY_COMPARE(shown.size(), 2);
    QTRY_COMPARE(this->runs(), runs);
    QTRY_COMPARE(launcher.isRunning(), running);
    QTest::qWait(300); // nothing is started again by itself
    QCOMPARE(this->runs(), runs);
    QCOMPARE(launcher.isRunning(), running);
    QCOMPARE(unavailable.size(), 0);
    QCOMPARE(box.seen, 0);
    launcher.closeBrowser();
    launcher.waitForBrowser();
}

void TestBrowserLauncher::exitWhileItStartsLetsItClose()
{
    // File > Exit before the browser has answered: it is told to close, and given the moment it
    // takes; the person is not told that it could not be started.
    const QString path = program(R"sh(while read -r verb activation; do
    if [ "$verb" = quit ]; then sleep 0.5; touch "${0%/*}/closed"; exit 0; fi
done)sh");
    MessageBoxWatcher box;
    BrowserLauncher launcher(path);
    QSignalSpy unavailable(&launcher, &BrowserLauncher::unavailable);
    launcher.show();
    QVERIFY(launcher.isRunning());
    launcher.closeBrowser();
    launcher.waitForBrowser();
    QVERIFY(!launcher.isRunning());
    QVERIFY2(QFile::exists(m_dir.filePath(QStringLiteral("closed"))),
             "the browser was ended before it had closed");
    QTest::qWait(300); // a message would be up by now
    QCOMPARE(unavailable.size(), 0);
    QCOMPARE(box.seen, 0);
}

void TestBrowserLauncher::clickTimeIsHandedOn()
{
    // On X11 a window manager that prevents focus stealing gives the browser's window the focus
    // only for a click newer than the person's latest input elsewhere: the game hands on the
    // click's time, as a launcher does, in the startup id and in each show.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("The click's time is handed on on X11 (the test tst_browser_launcher_x11)");
    const QString path = program(R"sh(echo "$DESKTOP_STARTUP_ID" >"${0%/*}/heard"
while read -r verb activation && [ "$verb" = show ]; do
    echo "$activation" >>"${0%/*}/heard"
    echo shown
done)sh");
    BrowserLauncher launcher(path);
    QSignalSpy shown(&launcher, &BrowserLauncher::shown);
    launcher.show(1234);
    QTRY_COMPARE(shown.size(), 1);
    launcher.show(5678);
    QTRY_COMPARE(shown.size(), 2);
    launcher.closeBrowser();
    launcher.waitForBrowser();

    QFile file(m_dir.filePath(QStringLiteral("heard")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> heard = file.readAll().chopped(1).split('\n'); // one a line
    QCOMPARE(heard.size(), 3);
    const QByteArrayList times {"_TIME1234", "_TIME1234", "_TIME5678"};
    for (qsizetype i = 0; i < heard.size(); ++i)
        QVERIFY2(heard[i].endsWith(times[i]),
                 qPrintable(QStringLiteral("heard \"%1\" for %2").arg(heard[i], times[i])));
}

QTEST_MAIN(TestBrowserLauncher)
#include "tst_browser_launcher.moc"
