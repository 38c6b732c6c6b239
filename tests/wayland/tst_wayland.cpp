// The game window and the About dialog as clients of a real Wayland compositor. Headless weston
// has no input devices, so the compositor gives no keyboard focus and sends no pointer events of
// its own; the pointer reaches the windows through their QWindow, as Qt routes a compositor's.
#include "engine/cell.h"
#include "tests/support/countingbeeper.h"
#include "ui/about/frmabout.h"
#include "ui/common/leakcheck.h"
#include "ui/common/twips.h"
#include "ui/game/beeper.h"
#include "ui/game/layout.h"
#include "ui/game/main.h"
#include "ui/game/picturecell.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

using namespace zembrik;

class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void gameWindowShowsAtItsSize();
    void gameIsPlayedWithThePointer();
    void aboutDialogOpens();

private:
    QPoint cellCentre(int index) const
    {
        const QPoint centre = layout::cells[index]
                + QPoint(layout::cellSize.width() / 2, layout::cellSize.height() / 2);
        return m_window->centralWidget()->mapTo(m_window, twipsToPixels(centre, 96));
    }

    Main *m_window = nullptr;
    int m_beeps = 0;
};

void TestWayland::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
}

// Qt's Wayland platform loads the GL driver, and unloads it as the application object goes.
void TestWayland::cleanupTestCase()
{
    checkLeaksBeforeTheDisplayCloses();
}

void TestWayland::init()
{
    m_beeps = 0;
    m_window = new Main(std::make_unique<CountingBeeper>(&m_beeps));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestWayland::cleanup()
{
    delete frmAbout::instance();
    delete m_window;
    m_window = nullptr;
}

void TestWayland::gameWindowShowsAtItsSize()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Zembrik"));
    QCOMPARE(m_window->centralWidget()->size(), QSize(281, 250));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    // The compositor configured the surface at the window's own size, not at one it chose.
    QWindow *surface = m_window->windowHandle();
    QVERIFY(surface->handle());
    QTRY_COMPARE(surface->size(), m_window->size());
    const QImage shot = m_window->grab().toImage();
    QCOMPARE(shot.size(), m_window->size() * m_window->devicePixelRatio());
}

void TestWayland::gameIsPlayedWithThePointer()
{
    auto *button = m_window->findChild<QPushButton *>(QStringLiteral("Command1"));
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(m_window, button->rect().center()));
    QTRY_VERIFY(!button->isVisible());

    for (int i : {0, 1, 3}) // a1, a2, b1: the computer completes a3 b2 c1
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, cellCentre(i));
    QCOMPARE(m_window->game().win(), ComputerWon);
    QCOMPARE(m_beeps, 1);
    for (auto *cell : m_window->findChildren<PictureCell *>())
        QVERIFY(!cell->isEnabled());

    // File > New: the F2 shortcut needs keyboard focus, which headless weston never gives.
    m_window->findChild<QAction *>(QStringLiteral("new"))->trigger();
    QCOMPARE(m_window->game().win(), InPlay);
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, cellCentre(4));
    QCOMPARE(m_window->game().cell(Cell::b2), PlayerPiece);
}

void TestWayland::aboutDialogOpens()
{
    m_window->findChild<QAction *>(QStringLiteral("about"))->trigger();
    frmAbout *dialog = frmAbout::instance();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("About Zembrik"));
    QTRY_COMPARE(dialog->windowHandle()->size(), QSize(382, 237));
    // Its designed place on the screen is the compositor's to decide: not checked here.
    QVERIFY(dialog->close());
    QTRY_VERIFY(!frmAbout::instance());
    QVERIFY(m_window->isVisible());
}

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
