// The Linux store for real: tools found on PATH and started as processes, and the real message.
#include "tests/support/messageboxwatcher.h"
#include "ui/about/sysinfo/desktopplatform.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

using namespace zembrik::sysinfo;

namespace {

// An executable named like a system-information tool that leaves a marker when it runs.
void writeTool(const QString &dir, const QString &name, const QString &marker)
{
    QFile file(dir + u'/' + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The colon is built into the shell and the redirection creates the marker, so the script
    // works even though PATH holds nothing but the test's own folder.
    file.write("#!/bin/sh\n: > '" + QFile::encodeName(marker) + "'\n"); // no PATH needed
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

class TestDesktopPlatform : public QObject
{
    Q_OBJECT

private slots:
    // PATH belongs to the whole process. Saving and restoring it around each test function keeps
    // one test's folder from leaking into the next, even when a failed check returns early.
    void init() { m_path = qgetenv("PATH"); }
    void cleanup() { qputenv("PATH", m_path); }

    void startsTheFirstListedToolOnPath();
    void storeAnswersLikeTheRegistry();
    void nothingOnPathShowsTheMessage();
    void hiddenFilesAreNotFound();

private:
    QByteArray m_path;
};

void TestDesktopPlatform::startsTheFirstListedToolOnPath()
{
    // Markers go in a folder of their own, so the one on PATH holds nothing but the two tools.
    QTemporaryDir tools, markers;
    // hardinfo is listed after kinfocenter, so only kinfocenter may run.
    writeTool(tools.path(), QStringLiteral("hardinfo"), markers.filePath("hardinfo"));
    writeTool(tools.path(), QStringLiteral("kinfocenter"), markers.filePath("kinfocenter"));
    qputenv("PATH", QFile::encodeName(tools.path()));

    DesktopPlatform platform;
    StartSysInfo(platform, "Zembrik");
    // The tool is a separate process, so its marker may appear some time after StartSysInfo
    // returns; this polls for it.
    QTRY_VERIFY(QFile::exists(markers.filePath("kinfocenter")));
    // A missing marker proves nothing straight away. The pause gives a wrongly started hardinfo
    // time to leave its own.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(markers.filePath("hardinfo")));
}

// Runs the same GetKeyValue as the launcher over the desktop store: the tool value is the full
// path of the program found on PATH, and the folder value does not exist.
void TestDesktopPlatform::storeAnswersLikeTheRegistry()
{
    QTemporaryDir tools;
    writeTool(tools.path(), QStringLiteral("hardinfo2"), tools.filePath("m"));
    qputenv("PATH", QFile::encodeName(tools.path()));

    DesktopToolStore store;
    std::string value;
    QVERIFY(GetKeyValue(store, HkeyLocalMachine, ToolKey, ToolValue, value));
    QCOMPARE(QString::fromStdString(value), tools.filePath("hardinfo2"));
    // value still holds the path from the call before, so the empty check that follows shows that
    // the failure cleared it.
    QVERIFY(!GetKeyValue(store, HkeyLocalMachine, FolderKey, FolderValue, value));
    QVERIFY(value.empty());

    // The terminating zero is part of the value, and a short buffer is told the size it needs.
    RegKey key = 0;
    QCOMPARE(store.open(HkeyLocalMachine, ToolKey, KeyRead, key), ErrorSuccess);
    // Four bytes are too few for any full path ending in hardinfo2, so the query has to report the
    // size it needs.
    unsigned char small[4] = {};
    std::uint32_t size = sizeof small, type = RegNone;
    QCOMPARE(store.query(key, ToolValue, type, small, size), ErrorMoreData);
    // The needed size is the path plus one for the zero: a path of 16 characters asks for 17.
    QCOMPARE(size, std::uint32_t(tools.filePath("hardinfo2").size() + 1));
    QCOMPARE(store.close(key), ErrorSuccess);
}

void TestDesktopPlatform::nothingOnPathShowsTheMessage()
{
    qputenv("PATH", "");
    // Must exist before StartSysInfo is called. The message box holds that call until it is
    // closed, and the watcher's timer presses OK from inside the box's event loop.
    MessageBoxWatcher box;
    DesktopPlatform platform;
    StartSysInfo(platform, "Zembrik");
    QCOMPARE(box.seen, 1);
    QCOMPARE(box.text, QStringLiteral("System Information Is Unavailable At This Time"));
    QCOMPARE(box.title, QStringLiteral("Zembrik"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestDesktopPlatform::hiddenFilesAreNotFound()
{
    // The two files differ only in the leading dot, so the dot alone decides the different
    // answers. A folder and a missing name also give an empty string, while a hit gives the bare
    // file name, not the path.
    QTemporaryDir dir;
    writeTool(dir.path(), QStringLiteral("MSINFO32.EXE"), dir.filePath("m"));
    writeTool(dir.path(), QStringLiteral(".MSINFO32.EXE"), dir.filePath("m"));
    QVERIFY(QDir().mkdir(dir.filePath("folder")));
    DesktopPlatform platform;
    QCOMPARE(platform.findFile(QFile::encodeName(dir.filePath("MSINFO32.EXE")).toStdString()),
             std::string("MSINFO32.EXE"));
    QCOMPARE(platform.findFile(QFile::encodeName(dir.filePath(".MSINFO32.EXE")).toStdString()),
             std::string());
    QCOMPARE(platform.findFile(QFile::encodeName(dir.filePath("folder")).toStdString()),
             std::string());
    QCOMPARE(platform.findFile(QFile::encodeName(dir.filePath("none")).toStdString()),
             std::string());
    QVERIFY(!platform.startProgram(""));
}

// With QtWidgets included, this macro creates a QApplication, which the message box needs.
QTEST_MAIN(TestDesktopPlatform)
#include "tst_desktopplatform.moc"
