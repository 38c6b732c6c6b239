// The About dialog in real windows: opened from the game window, driven with keys and clicks.
#include "tests/support/keyboardfocus.h"
#include "tests/support/messageboxwatcher.h"
#include "ui/about/frmabout.h"
#include "ui/common/leakcheck.h"
#include "ui/common/twips.h"
#include "ui/game/main.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

using namespace zembrik;

namespace {

// Lets the game window run without sounding anything during the tests.
class SilentBeeper : public Beeper
{
public:
    void beep() override { }
};

int openDialogs()
{
    int n = 0;
    // The cast gives null for windows of other classes, and the && then skips isVisible(). A
    // dialog that exists but is hidden is not counted.
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<frmAbout *>(w) && w->isVisible();
    return n;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every one
// starts with a new game window and without a dialog.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void init();
    void cleanup();

    void loadBuildsTheTexts();
    void placedAndDrawnAsDesigned();
    void escapeAndEnter_data();
    void escapeAndEnter();
    void enterOnSystemInfoStartsTheTool();
    void openingTwiceGivesOneDialog();
    void staysOpenAfterTheMessage();
    void exitClosesIt();
    void linkIsALink();

private:
    frmAbout *openFromMenu();
    template <typename T>
    T *control(const char *name) const
    {
        // Searches the dialog open at this moment, so one must be open. A pointer obtained here
        // dies with its dialog: after closing and reopening, look the control up again. Q_ASSERT
        // checks the name only in debug builds.
        auto *w = frmAbout::instance()->findChild<T *>(QLatin1String(name));
        Q_ASSERT(w);
        return w;
    }

    Main *m_main = nullptr;
    // PATH as it was before the test, since some tests replace it to decide which system tool can
    // be found.
    QByteArray m_path;
};

// On Wayland, Qt's platform loads the GL driver, and unloads it as the application object goes.
void TestAbout::cleanupTestCase()
{
    // Runs once after the last test, while the application object made by QTEST_MAIN still exists.
    checkLeaksBeforeTheDisplayCloses();
}

void TestAbout::init()
{
    m_path = qgetenv("PATH");
    m_main = new Main(std::make_unique<SilentBeeper>());
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestAbout::cleanup()
{
    // Restored here and not at the end of a test, because a failed QVERIFY returns from the test
    // at once while cleanup() still runs.
    qputenv("PATH", m_path);
    // The dialog has no parent, so deleting the game window would not take it along. If it is
    // already closed, instance() is null and the delete does nothing.
    delete frmAbout::instance();
    delete m_main;
}

frmAbout *TestAbout::openFromMenu()
{
    // Goes through the menu's action, as a person would. Null comes back both when no dialog was
    // made and when it did not become active in time, so a caller's QVERIFY covers both.
    m_main->findChild<QAction *>(QStringLiteral("about"))->trigger();
    frmAbout *dialog = frmAbout::instance();
    if (dialog && !QTest::qWaitForWindowActive(dialog))
        return nullptr;
    return dialog;
}

void TestAbout::loadBuildsTheTexts()
{
    frmAbout *dialog = openFromMenu();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("About Zembrik"));
    QCOMPARE(control<QLabel>("lblVersion")->text(), QStringLiteral("Version 2.5.8"));
    QCOMPARE(control<QLabel>("lblTitle")->text(), QStringLiteral("Zembrik"));
    QCOMPARE(control<QLabel>("lblDisclaimer")->text(),
             QStringLiteral("Warning: ... This game is strangely addictive.  Persons compelled to "
                            "beat the game may experience unknown frustration.  Please "
                            "discontinue play if such side effects are experienced."));
    QCOMPARE(control<QPushButton>("cmdSysInfo")->text(), QStringLiteral("&System Info..."));
    QVERIFY(dialog->parent() == nullptr);
    QVERIFY(!dialog->isModal());
    QVERIFY(!dialog->windowIcon().isNull());

    // Closed, it is unloaded; the next opening loads it afresh.
    control<QLabel>("lblVersion")->setText(QStringLiteral("changed"));
    QVERIFY(dialog->close());
    // The dialog may be destroyed by the event loop after close() has returned, so this is polled.
    QTRY_VERIFY(!frmAbout::instance());
    QVERIFY(openFromMenu());
    QCOMPARE(control<QLabel>("lblVersion")->text(), QStringLiteral("Version 2.5.8"));
}

void TestAbout::placedAndDrawnAsDesigned()
{
    frmAbout *dialog = openFromMenu();
    QVERIFY(dialog);
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // A Wayland compositor places every window itself; a client cannot ask for a position.
        QCOMPARE(dialog->size(), QSize(382, 237));
    } else {
        // The position counts from the corner of the dialog's own screen: on a screen that begins
        // at x 1920, the dialog stands at 1920 + 156 = 2076.
        QCOMPARE(dialog->geometry(),
                 QRect(dialog->screen()->geometry().topLeft() + QPoint(156, 129), QSize(382, 237)));
    }
    // Equal limits mean that the window cannot be resized.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QCOMPARE(dialog->windowType(), Qt::Window); // no dialog or tool window: nothing keeps it above
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(control<QPushButton>("cmdOK")->geometry(), QRect(283, 175, 84, 23));
    QCOMPARE(control<QPushButton>("cmdSysInfo")->geometry(), QRect(284, 205, 83, 23));
    QCOMPARE(control<QLabel>("Label1")->geometry(), QRect(96, 144, 217, 17));
    QCOMPARE(control<QLabel>("picIcon")->geometry(), QRect(16, 16, 32, 32));

    // The etched separator: grey on row 163 from x 6, white on the two rows below it from x 7.
    const QImage shot = dialog->grab().toImage();
    for (int x : {7, 10, 200, 370}) {
        QCOMPARE(shot.pixelColor(x, 163), QColor(128, 128, 128));
        QCOMPARE(shot.pixelColor(x, 164), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(x, 165), QColor(Qt::white));
    }
    // The left ends differ by a pixel: grey begins at x 6, white at x 7. Checking the neighbours
    // that must not have the colour catches a line that starts too early.
    QCOMPARE(shot.pixelColor(6, 163), QColor(128, 128, 128));
    QCOMPARE_NE(shot.pixelColor(5, 163), QColor(128, 128, 128));
    for (int y : {164, 165})
        QCOMPARE_NE(shot.pixelColor(6, y), QColor(Qt::white));
    // The icon's red grid shows in the picture box.
    QCOMPARE(shot.pixelColor(16 + 11, 16 + 5), QColor(Qt::red));
}

// Enter on System Info has no row, because it presses that button and leaves the dialog open; the
// test after this one covers it.
void TestAbout::escapeAndEnter_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("escape on OK") << "cmdOK" << int(Qt::Key_Escape);
    QTest::newRow("escape on System Info") << "cmdSysInfo" << int(Qt::Key_Escape);
    QTest::newRow("enter on OK") << "cmdOK" << int(Qt::Key_Return);
    QTest::newRow("keypad enter on OK") << "cmdOK" << int(Qt::Key_Enter);
}

void TestAbout::escapeAndEnter()
{
    if (!keyboardFocusPossible())
        QSKIP(noKeyboardFocus);
    QFETCH(QString, focus);
    QFETCH(int, key);
    frmAbout *dialog = openFromMenu();
    QVERIFY(dialog);
    control<QPushButton>(qPrintable(focus))->setFocus();
    // Sent to the control with the focus, so that the button sees the key first, as with real
    // typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_VERIFY(!frmAbout::instance());
}

void TestAbout::enterOnSystemInfoStartsTheTool()
{
    if (!keyboardFocusPossible())
        QSKIP(noKeyboardFocus);
    QTemporaryDir tools;
    QFile tool(tools.filePath("kinfocenter"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n: > '" + QFile::encodeName(tools.filePath("ran")) + "'\n");
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    // Replaces PATH instead of adding to it, so that a tool installed on the machine cannot be
    // started in place of the script.
    qputenv("PATH", QFile::encodeName(tools.path()));

    frmAbout *dialog = openFromMenu();
    QVERIFY(dialog);
    control<QPushButton>("cmdSysInfo")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(QFile::exists(tools.filePath("ran")));
    QVERIFY(dialog->isVisible()); // Enter pressed System Info, not OK
    QCOMPARE(frmAbout::instance(), dialog);

    // Its access key presses it from anywhere in the dialog.
    QVERIFY(QFile::remove(tools.filePath("ran")));
    // Moves the focus off System Info, so that only the access key, the S marked in "&System
    // Info...", can press it.
    control<QPushButton>("cmdOK")->setFocus();
    QTest::keyClick(dialog, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(QFile::exists(tools.filePath("ran")));
    QCOMPARE(frmAbout::instance(), dialog);
}

void TestAbout::openingTwiceGivesOneDialog()
{
    frmAbout *first = openFromMenu();
    QVERIFY(first);
    // Serves as a mark: a dialog loaded anew would show the version again.
    control<QLabel>("lblVersion")->setText(QStringLiteral("not loaded again"));
    m_main->activateWindow();
    // The dialog must have lost activation first; otherwise the wait in openFromMenu() would pass
    // without it being brought forward.
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QCOMPARE(openFromMenu(), first); // brought forward and active again
    QCOMPARE(openDialogs(), 1);
    QCOMPARE(control<QLabel>("lblVersion")->text(), QStringLiteral("not loaded again"));

    // Minimised, it is kept out of the task bar: choosing About... again is the way back.
    first->showMinimized();
    QTRY_VERIFY(first->isMinimized());
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QCOMPARE(openFromMenu(), first);
    QVERIFY(!first->isMinimized());
}

void TestAbout::staysOpenAfterTheMessage()
{
    // With no folder to search, no tool is found and the click ends in the message.
    qputenv("PATH", "");
    frmAbout *dialog = openFromMenu();
    QVERIFY(dialog);
    // Made before the click, so that it is already watching when the box comes up.
    MessageBoxWatcher box;
    QTest::mouseClick(control<QPushButton>("cmdSysInfo"), Qt::LeftButton);
    QCOMPARE(box.text, QStringLiteral("System Information Is Unavailable At This Time"));
    QCOMPARE(frmAbout::instance(), dialog);
    QVERIFY(dialog->isVisible());
}

void TestAbout::exitClosesIt()
{
    QVERIFY(openFromMenu());
    m_main->findChild<QAction *>(QStringLiteral("exit"))->trigger();
    // Having no parent, the dialog does not go with the game window by itself; Exit has to close
    // it too.
    QTRY_VERIFY(!frmAbout::instance());
    // The game window is closed but not destroyed, so it can still be asked, and cleanup() deletes
    // it.
    QVERIFY(!m_main->isVisible());
}

void TestAbout::linkIsALink()
{
    QVERIFY(openFromMenu());
    auto *link = control<QLabel>("Label1");
    QCOMPARE(link->text(), QStringLiteral(ZEMBRIK_COMMENTS_PAGE_ADDRESS));
    QVERIFY(link->font().underline());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    // The alignment also carries a vertical part, so only the horizontal flag is tested.
    QVERIFY(link->alignment() & Qt::AlignHCenter);
}

// Supplies main() with the application object. The .moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
