// The game's side of the comments browser, with real processes that fail as a browser can: the
// person hears of it once for each click, and nothing is started again behind their back.
#include "tests/support/messageboxwatcher.h"

#include "ui/about/browserlauncher.h"
#include "ui/common/browserprotocol.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace zembrik;

class TestBrowserLauncher : public QObject
{
    Q_OBJECT

private slots:
    void failureAtStartIsSaidOnce_data();
    void failureAtStartIsSaidOnce();

private:
    QString program(const QByteArray &script);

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
    return path;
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

QTEST_MAIN(TestBrowserLauncher)
#include "tst_browser_launcher.moc"
