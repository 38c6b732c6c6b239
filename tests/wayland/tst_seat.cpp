// The built program on a Wayland compositor with a seat (headless sway or KWin), driven from
// outside as a person drives it: every click and key comes from the compositor's pointer and
// keyboard, with the seat's serials, and what the program shows is read back from the
// compositor: its windows, their titles as a task bar sees them, and the pixels on the screen.
#include "kwindesktop.h"
#include "swaydesktop.h"

#include "tests/support/processfamily.h"
#include "tests/ui/browser/pageserver.h"
#include "ui/about/aboutlayout.h"
#include "ui/browser/browserlayout.h"
#include "ui/common/twips.h"
#include "ui/game/layout.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>

using namespace zembrik;
using seat::Shot;
using seat::Window;

namespace {

// The headless output has no physical size, so the toolkit lays windows out at 96 dpi.
constexpr qreal dpi = 96;
// The menu titles, in the game window: the same places the X tests click.
constexpr QPoint fileTitle {20, 9};
constexpr QPoint helpTitle {58, 9};
constexpr int browserTimeout = 60000; // the web engine's first start takes a while here

// The output's bottom-right corner (on_sway.sh and on_kwin.sh make it 1024x768), where the
// pointer is out of the way of what a test reads from the screen.
constexpr QPoint parking {1023, 767};

const QRegularExpression gameTitle(QStringLiteral("^Zembrik$"));
const QRegularExpression aboutTitle(QStringLiteral("^About Zembrik$"));
const QRegularExpression containerTitle(QStringLiteral("^Zembrik Comments"));
const QRegularExpression
        commentsPage(QStringLiteral("^Zembrik Comments - \\[Zembrik comments\\]$"));

QRegularExpression pageTitle(const QString &page)
{
    return QRegularExpression(QStringLiteral("^Zembrik Comments - \\[Page %1\\]$").arg(page));
}

QPoint centreOf(const QRect &twips)
{
    return twipsToPixels(twips, dpi).center();
}

} // namespace

class TestSeat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gameWindowShowsAtItsDesignedSize();
    void instructionsButtonLiftsTheCover();
    void clicksOnTheButton_data();
    void clicksOnTheButton();
    void wholeGameReadFromTheScreen_data();
    void wholeGameReadFromTheScreen();
    void newGame_data();
    void newGame();
    void aboutDialogOpensAndCloses_data();
    void aboutDialogOpensAndCloses();
    void aboutDialogOpenedAgainIsTheSameOne();
    void aboutDialogsTitleBar();
    void systemInfoSaysItIsUnavailable_data();
    void systemInfoSaysItIsUnavailable();
    void exitEndsEverything_data();
    void exitEndsEverything();
    void commentsBrowser();
    void browserBroughtBackFromAnotherWorkspace();
    void browserBroughtBackFromMinimised();
    void browserKilledOrLeftOpen();
    void browserOutlivesAKilledGame();

private:
    Window await(const QRegularExpression &title, int timeout = 10000);
    bool gone(const QRegularExpression &title) const { return !m_desktop->window(title).isValid(); }
    QPoint onBoard(QPoint twips) const;
    QPoint cellCentre(int index) const;
    // A spot of the game window below the board's squares and clear of the About dialog, which
    // the compositor centres over it.
    QPoint clearOfTheBoard() const { return onBoard(QPoint(120, 3720)); }
    int menuBarHeight() const;
    Shot screen(const QRect &area = {});
    QString readBoard(const Shot &screen) const;
    bool coverShown(const Shot &screen) const;
    int redPixels(const Shot &screen, const QRect &twips) const;
    QRect openMenu(QPoint title);
    Window openAbout();
    Window openBrowser(const Window &about);
    bool inFront(const Window &w, QPoint spot);
    bool aboutInFront(const Window &about)
    {
        return inFront(about, about.toScreen(centreOf(aboutlayout::picIcon)));
    }
    bool answeredTheClick(qint64 browser);
    bool liftCover();
    bool playFirstMove();
    QList<QRect> toolbarButtons(const Window &container);
    QStringList containerTitles() { return m_desktop->titles(containerTitle); }

    std::unique_ptr<seat::Desktop> m_desktop;
    std::unique_ptr<seat::Seat> m_seat;
    QTemporaryDir m_emptyPath; // no system-information tool is found there
    QProcess m_game;
    Window m_window;
    Shot m_lastRead;
};

void TestSeat::initTestCase()
{
    if (qEnvironmentVariableIsSet("SWAYSOCK")) {
        m_desktop = std::make_unique<sway::SwayDesktop>();
    } else if (qEnvironmentVariableIsSet("KWIN_LOG")) {
        auto kwin = std::make_unique<kwin::KwinDesktop>();
        QVERIFY(kwin->isReady());
        m_desktop = std::move(kwin);
    }
    QVERIFY2(m_desktop, "run me with tests/support/on_sway.sh or on_kwin.sh");
    m_seat = std::make_unique<seat::Seat>(QStringLiteral(ZEMBRIK_SEAT_INPUT));
    QVERIFY(m_seat->isReady());
}

void TestSeat::init()
{
    QVERIFY(m_desktop->windows().isEmpty());
    QVERIFY(m_desktop->watchTitles());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), m_emptyPath.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    m_game.setProcessEnvironment(environment);
    m_game.setProcessChannelMode(QProcess::ForwardedChannels);
    m_game.start(QStringLiteral(ZEMBRIK_PROGRAM), QStringList());
    QVERIFY(m_game.waitForStarted());
    m_window = await(gameTitle);
    QVERIFY(m_window.isValid());
    // With its menu bar above the board.
    QTRY_VERIFY((m_window = m_desktop->window(m_window.id)).rect.height()
                > twipsToPixels(layout::clientArea.height(), dpi));
}

void TestSeat::cleanup()
{
    if (QTest::currentTestFailed()) {
        QString name = QLatin1String(QTest::currentTestFunction());
        if (QTest::currentDataTag())
            name += u'-' + QLatin1String(QTest::currentDataTag());
        name.replace(QRegularExpression(QStringLiteral("[^\\w.-]+")), QStringLiteral("_"));
        name += QLatin1String(".png");
        if (m_desktop->screenshot().image.save(name))
            qInfo("the screen as the test failed: %s",
                  qPrintable(QFileInfo(name).absoluteFilePath()));
        if (m_lastRead.image.save(QStringLiteral("last-") + name))
            qInfo("the last screen read: last-%s", qPrintable(name));
    }
    if (m_game.state() != QProcess::NotRunning) {
        m_game.kill();
        m_game.waitForFinished();
    }
    // The comments browser outlives a game that was killed, as it would a crash, with its
    // window open; it ends once that is closed.
    for (const Window &w : m_desktop->windows())
        m_desktop->close(w);
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->windows().isEmpty(), 20000);
}

Window TestSeat::await(const QRegularExpression &title, int timeout)
{
    // Once on the screen at its size. The compositor lists a window, placed, before it shows
    // it, and a click that comes in between is lost: no person clicks a window that is not there
    // yet. The toolkit may map a window and then grow it (by its menu bar).
    Window found, before;
    const auto shown = [&] {
        before = std::exchange(found, m_desktop->window(title));
        if (!found.visible || found.rect.isEmpty() || found.rect != before.rect)
            return false;
        const Shot shot = m_desktop->screenshot(found.rect);
        const QRect inside = found.rect.adjusted(1, 1, -2, -2);
        for (const QPoint corner :
             {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
            if (shot.pixel(corner) == m_desktop->background())
                return false;
        }
        return true;
    };
    if (!QTest::qWaitFor(shown, timeout)) {
        qWarning("no window titled %s on the screen", qPrintable(title.pattern()));
        return {};
    }
    return found;
}

int TestSeat::menuBarHeight() const
{
    return m_window.rect.height() - twipsToPixels(layout::clientArea.height(), dpi);
}

QPoint TestSeat::onBoard(QPoint twips) const
{
    return m_window.toScreen(QPoint(0, menuBarHeight()) + twipsToPixels(twips, dpi));
}

QPoint TestSeat::cellCentre(int index) const
{
    return onBoard(layout::cells[index]
                   + QPoint(layout::cellSize.width() / 2, layout::cellSize.height() / 2));
}

// The area of the screen (the game window's without one) as it is, with the pointer moved out
// of the way: the compositor draws it into the picture.
Shot TestSeat::screen(const QRect &area)
{
    m_seat->move(parking);
    return m_lastRead = m_desktop->screenshot(area.isValid() ? area : m_window.rect);
}

// The nine squares in reading order: P the player's piece (the yellow face), C the computer's
// (the cross on the same grey tile), . empty.
QString TestSeat::readBoard(const Shot &screen) const
{
    QString board;
    for (int i = 0; i < 9; ++i) {
        const QRect cell(onBoard(layout::cells[i]),
                         twipsToPixels(QRect(layout::cells[i], layout::cellSize), dpi).size());
        int yellow = 0, tile = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QRgb c = screen.pixel(QPoint(x, y));
                yellow += c == qRgb(255, 255, 0);
                tile += c == qRgb(192, 192, 192);
            }
        }
        board += yellow > 50 ? u'P' : tile > cell.width() * cell.height() / 3 ? u'C' : u'.';
    }
    return board;
}

// The cover hides the grid: where two grid lines cross, clear of the button, it shows white.
bool TestSeat::coverShown(const Shot &screen) const
{
    return screen.pixel(onBoard(QPoint(2760, 2400))) == qRgb(255, 255, 255);
}

int TestSeat::redPixels(const Shot &screen, const QRect &twips) const
{
    const QRect area(onBoard(twips.topLeft()), twipsToPixels(twips, dpi).size());
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            red += screen.pixel(QPoint(x, y)) == qRgb(255, 0, 0);
    }
    return red;
}

// Clicks a menu title of the game window and returns where its menu opened on the screen: the
// part of the window below the menu bar that changed.
QRect TestSeat::openMenu(QPoint title)
{
    // As drawn: the window brought forward may be drawn a while after the compositor says so
    // (KWin 6 drawing in software): the same picture a quarter of a second apart.
    Shot before = screen();
    for (int tries = 0;; ++tries) {
        QTest::qWait(250);
        const Shot again = screen();
        if (std::exchange(before, again).image == again.image)
            break;
        if (tries == 40)
            return {};
    }
    if (!m_seat->click(m_window.toScreen(title)))
        return {};
    const QRect below = m_window.rect.adjusted(0, menuBarHeight(), 0, 0);
    QRect menu;
    const bool opened = QTest::qWaitFor([&] {
        const Shot now = screen();
        QRect changed;
        for (int y = below.top(); y <= below.bottom(); ++y) {
            for (int x = below.left(); x <= below.right(); ++x) {
                if (now.pixel(QPoint(x, y)) != before.pixel(QPoint(x, y)))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        // Drawn whole: the same twice running.
        const bool settled = changed.isValid() && changed == menu;
        menu = changed;
        return settled;
    });
    return opened ? menu : QRect();
}

Window TestSeat::openAbout()
{
    m_seat->click(clearOfTheBoard()); // the game window in front
    m_seat->key(QStringLiteral("alt+h"));
    m_seat->key(QStringLiteral("a"));
    return await(aboutTitle);
}

Window TestSeat::openBrowser(const Window &about)
{
    m_seat->click(about.toScreen(centreOf(aboutlayout::label1)));
    return await(commentsPage, browserTimeout);
}

// The window in front with the keyboard, as a person brings it there: a click on a spot of it, or,
// where the browser fills the screen over it (maximised, as on KWin), its task-bar entry.
bool TestSeat::inFront(const Window &w, QPoint spot)
{
    if (!m_desktop->activateFromTheTaskBar(w) && !m_seat->click(spot))
        return false;
    return QTest::qWaitFor([&] { return m_desktop->window(w.id).focused; });
}

// The open browser after a click on the link: brought forward to the person with the keyboard,
// or, where the compositor will not do that for the game's token, marked as asking for attention
// and left where it was. Qt's public API gives the game the click's seat and serial for the token
// (Qt 6.5 and later) but not the surface clicked, which sway 1.9 and later ask for as well; the
// game asks through KDE's KWindowSystem where it is built with it, and then names both.
bool TestSeat::answeredTheClick(qint64 browser)
{
    if (ZEMBRIK_TOKEN_NAMES_SURFACE || m_desktop->activatesWithoutTheClickedSurface()) {
        return QTest::qWaitFor([&] {
            const Window w = m_desktop->window(browser);
            return w.focused && w.visible;
        });
    }
    return QTest::qWaitFor([&] { return m_desktop->window(browser).urgent; })
            && !m_desktop->window(browser).focused
            && QTest::qWaitFor([&] { return m_desktop->saidItRefusedActivation(); });
}

bool TestSeat::liftCover()
{
    return m_seat->click(onBoard(layout::command1.center()))
            && QTest::qWaitFor([&] { return !coverShown(screen()); });
}

bool TestSeat::playFirstMove()
{
    return liftCover() && m_seat->doubleClick(cellCentre(0))
            && QTest::qWaitFor([&] { return readBoard(screen()) == QLatin1String("P...C...."); });
}

void TestSeat::gameWindowShowsAtItsDesignedSize()
{
    QCOMPARE(m_window.rect.width(), twipsToPixels(layout::clientArea.width(), dpi));
    QVERIFY(menuBarHeight() > 10);
    QTRY_VERIFY(m_desktop->window(gameTitle).focused);
    const Shot shot = screen();
    QVERIFY(coverShown(shot));
    QCOMPARE(readBoard(shot), QStringLiteral("........."));
}

void TestSeat::instructionsButtonLiftsTheCover()
{
    const QPoint button = onBoard(layout::command1.center());
    QVERIFY(screen().pixel(button) != qRgb(255, 255, 255));
    QVERIFY(m_seat->click(button));
    // The grid shows, and the button has gone from over b2.
    QTRY_VERIFY(!coverShown(screen()));
    QTRY_COMPARE(screen().pixel(button), qRgb(255, 255, 255));
    QCOMPARE(readBoard(screen()), QStringLiteral("........."));
}

void TestSeat::clicksOnTheButton_data()
{
    QTest::addColumn<QStringList>("gesture");
    QTest::addColumn<QString>("board"); // after the gesture and a double-click on c3
    // The cover lifts at the first click; the second lands on b2, under the button, and plays
    // nothing: it is no double-click of b2's own.
    QTest::newRow("double-click on the button")
            << QStringList {QStringLiteral("dclick")} << QStringLiteral("....C...P");
    // A double-click of b2's own right after the click on the button plays b2.
    QTest::newRow("click, then a double-click at once")
            << QStringList {QStringLiteral("click"), QStringLiteral("dclick")}
            << QStringLiteral("C...P.C.P");
}

void TestSeat::clicksOnTheButton()
{
    QFETCH(QStringList, gesture);
    QFETCH(QString, board);
    QVERIFY(m_seat->move(onBoard(layout::command1.center())));
    for (const QString &command : gesture)
        QVERIFY(m_seat->send(command));
    QVERIFY(m_seat->doubleClick(cellCentre(8)));
    QTRY_COMPARE(readBoard(screen()), board);
    QVERIFY(!coverShown(screen()));
}

void TestSeat::wholeGameReadFromTheScreen_data()
{
    QTest::addColumn<QList<int>>("moves"); // cells in reading order, from 0
    QTest::addColumn<QString>("board");
    QTest::addColumn<QRect>("red"); // in twips: the "DRAW" banner or the strike line
    QTest::newRow("draw") << QList<int> {0, 1, 6, 5, 7} << QStringLiteral("PPCCCPPPC")
                          << layout::label2;
    // Line12, the diagonal a3 b2 c1.
    QTest::newRow("computer wins") << QList<int> {0, 1, 3} << QStringLiteral("PPCPC.C..")
                                   << QRect(QPoint(240, 120), QPoint(3960, 3480));
}

void TestSeat::wholeGameReadFromTheScreen()
{
    QFETCH(QList<int>, moves);
    QFETCH(QString, board);
    QFETCH(QRect, red);
    QVERIFY(liftCover());
    QCOMPARE(redPixels(screen(), red), 0);
    for (int cell : moves)
        QVERIFY(m_seat->doubleClick(cellCentre(cell)));
    QTRY_COMPARE(readBoard(screen()), board);
    QTRY_VERIFY(redPixels(screen(), red) > 200);
}

void TestSeat::newGame_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F2") << QStringLiteral("F2");
    QTest::newRow("File > New by mouse") << QStringLiteral("mouse");
    QTest::newRow("File > New by access keys") << QStringLiteral("alt+f n");
}

void TestSeat::newGame()
{
    QFETCH(QString, how);
    QVERIFY(playFirstMove());
    if (how == QLatin1String("mouse")) {
        const QRect menu = openMenu(fileTitle);
        QVERIFY(menu.isValid());
        // New, a separator, Exit: New fills the top of the menu.
        QVERIFY(m_seat->click(QPoint(menu.center().x(), menu.top() + menu.height() / 4)));
    } else {
        for (const QString &key : how.split(u' '))
            QVERIFY(m_seat->key(key));
    }
    QTRY_COMPARE(readBoard(screen()), QStringLiteral("........."));
    QVERIFY(!coverShown(screen()));
    // And the new game plays.
    QVERIFY(m_seat->doubleClick(cellCentre(8)));
    QTRY_COMPARE(readBoard(screen()), QStringLiteral("....C...P"));
}

void TestSeat::aboutDialogOpensAndCloses_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QString>("close");
    QTest::newRow("Help > About... by mouse, OK") << true << QStringLiteral("OK");
    QTest::newRow("Help > About... by access keys, Escape") << false << QStringLiteral("Escape");
}

void TestSeat::aboutDialogOpensAndCloses()
{
    QFETCH(bool, byMouse);
    QFETCH(QString, close);
    Window about;
    if (byMouse) {
        const QRect menu = openMenu(helpTitle);
        QVERIFY(menu.isValid());
        QVERIFY(m_seat->click(menu.center())); // About..., its one item
        about = await(aboutTitle);
    } else {
        about = openAbout();
    }
    QVERIFY(about.isValid());
    // Placed by the compositor, at its designed size, and given the keyboard.
    QCOMPARE(about.rect.size(), twipsToPixels(aboutlayout::client, dpi).size());
    QTRY_VERIFY(m_desktop->window(aboutTitle).focused);
    // Where it is now: on a busy machine the compositor's title bar can come after the dialog
    // was first seen, and move its content down.
    about = m_desktop->window(aboutTitle);
    if (close == QLatin1String("OK"))
        QVERIFY(m_seat->click(about.toScreen(centreOf(aboutlayout::cmdOK))));
    else
        QVERIFY(m_seat->key(close));
    QTRY_VERIFY(gone(aboutTitle));
    QVERIFY(m_game.state() == QProcess::Running);
    QVERIFY(m_desktop->window(gameTitle).isValid());
}

void TestSeat::aboutDialogOpenedAgainIsTheSameOne()
{
    QVERIFY(openAbout().isValid());
    // The game window in front, then Help > About... again: the open dialog takes the keyboard
    // (sway does not raise it), and no second one opens. KWin grants no token for a window other
    // than the active one, says so, and leaves the dialog behind, where a click brings it forward.
    QVERIFY(m_seat->click(clearOfTheBoard()));
    QTRY_VERIFY(m_desktop->window(gameTitle).focused);
    QVERIFY(m_seat->key(QStringLiteral("alt+h")));
    QVERIFY(m_seat->key(QStringLiteral("a")));
    if (m_desktop->activatesAnyWindowOfTheActiveProgram()) {
        QTRY_VERIFY(m_desktop->window(aboutTitle).focused);
    } else {
        QVERIFY(QTest::qWaitFor([&] { return m_desktop->saidItRefusedActivation(); }));
        QVERIFY(!m_desktop->window(aboutTitle).focused);
        QVERIFY(m_desktop->window(gameTitle).focused);
        // The dialog's picture, left of the game window.
        const Window about = m_desktop->window(aboutTitle);
        QVERIFY(m_seat->click(about.toScreen(centreOf(aboutlayout::picIcon))));
        QTRY_VERIFY(m_desktop->window(aboutTitle).focused);
    }
    int dialogs = 0;
    for (const Window &w : m_desktop->windows())
        dialogs += aboutTitle.match(w.title).hasMatch();
    QCOMPARE(dialogs, 1);
    QVERIFY(m_seat->key(QStringLiteral("Escape")));
    QTRY_VERIFY(gone(aboutTitle));
}

// A fixed dialog: a close box, no maximise box. Its design has no minimise box and no task-bar
// entry either, which xdg-shell has no way to ask for; KWin leaves out the minimise box only for
// the special windows of Plasma's own shell (panels, notifications, on-screen displays), or by a
// rule the person sets, and lists every other window in its task bar.
void TestSeat::aboutDialogsTitleBar()
{
    const Window about = openAbout();
    QVERIFY(about.isValid());
    const std::optional<seat::Desktop::TitleBar> bar = m_desktop->titleBar(about);
    if (!bar)
        QSKIP("this desktop does not say what its title bars show");
    QVERIFY(bar->close);
    QVERIFY(!bar->maximise);
    QEXPECT_FAIL("", "KWin gives every normal Wayland window a minimise box", Continue);
    QVERIFY(!bar->minimise);
    QEXPECT_FAIL("", "KWin lists every normal Wayland window in its task bar", Continue);
    QVERIFY(!bar->inTaskBar);
    // The game window has a minimise box, and no maximise box: its size is fixed too.
    const std::optional<seat::Desktop::TitleBar> game = m_desktop->titleBar(m_window);
    QVERIFY(game);
    QVERIFY(game->minimise && game->close && !game->maximise && game->inTaskBar);
}

void TestSeat::systemInfoSaysItIsUnavailable_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("clicked") << QStringLiteral("mouse");
    QTest::newRow("access key") << QStringLiteral("alt+s");
}

void TestSeat::systemInfoSaysItIsUnavailable()
{
    QFETCH(QString, how);
    const Window about = openAbout();
    QVERIFY(about.isValid());
    QTRY_VERIFY(m_desktop->window(aboutTitle).focused);
    if (how == QLatin1String("mouse"))
        QVERIFY(m_seat->click(about.toScreen(centreOf(aboutlayout::cmdSysInfo))));
    else
        QVERIFY(m_seat->key(how));
    // The message box has the program's title, beside the game window of the same name, and
    // takes the keyboard: Enter is its OK. KWin tells the two apart, as its task bar shows them,
    // by a number after the second one's title.
    static const QRegularExpression sameTitle(QStringLiteral("^Zembrik( <\\d+>)?$"));
    const auto messageBox = [&] {
        for (const Window &w : m_desktop->windows()) {
            if (sameTitle.match(w.title).hasMatch() && w.id != m_window.id)
                return w;
        }
        return Window();
    };
    QTRY_VERIFY(messageBox().focused);
    const qint64 box = messageBox().id;
    QVERIFY(m_seat->key(QStringLiteral("Return")));
    QTRY_VERIFY(!m_desktop->window(box).isValid());
    // The dialog stays open.
    QVERIFY(m_desktop->window(aboutTitle).isValid());
    QVERIFY(m_game.state() == QProcess::Running);
}

void TestSeat::exitEndsEverything_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("by mouse") << true;
    QTest::newRow("by access keys") << false;
}

void TestSeat::exitEndsEverything()
{
    QFETCH(bool, byMouse);
    QVERIFY(openAbout().isValid());
    QVERIFY(inFront(m_window, clearOfTheBoard()));
    if (byMouse) {
        const QRect menu = openMenu(fileTitle);
        QVERIFY(menu.isValid());
        // New, a separator, Exit: Exit fills the bottom of the menu.
        QVERIFY(m_seat->click(QPoint(menu.center().x(), menu.bottom() - menu.height() / 4)));
    } else {
        QVERIFY(m_seat->key(QStringLiteral("alt+f")));
        QVERIFY(m_seat->key(QStringLiteral("x")));
    }
    QVERIFY(m_game.waitForFinished(10000));
    QCOMPARE(m_game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_game.exitCode(), 0);
    QTRY_VERIFY(m_desktop->windows().isEmpty());
}

void TestSeat::commentsBrowser()
{
    PageServer server;
    const Window about = openAbout();
    QVERIFY(about.isValid());
    QVERIFY(m_seat->click(about.toScreen(centreOf(aboutlayout::label1))));
    const Window container = await(commentsPage, browserTimeout);
    QVERIFY(container.isValid());
    QTRY_VERIFY(m_desktop->window(container.id).focused);
    // The container opens maximised, where the desktop tells.
    if (m_desktop->tellsMaximised())
        QVERIFY(m_desktop->window(container.id).maximised);

    // A typed address and Enter load that page once, the last one an address already in the
    // box's list; the box is reached by its access key.
    const QStringList pages {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")};
    for (const QString &page : pages) {
        QVERIFY(m_seat->key(QStringLiteral("alt+a")));
        QVERIFY(m_seat->key(QStringLiteral("ctrl+a")));
        QVERIFY(m_seat->type(server.url(u'/' + page.toLower())));
        QVERIFY(m_seat->key(QStringLiteral("Return")));
        QVERIFY(await(pageTitle(page), browserTimeout).isValid());
    }
    QCOMPARE(server.requests(QStringLiteral("/a")), 2);
    QCOMPARE(server.requests(QStringLiteral("/b")), 1);

    // Back and Forward: the first two of the toolbar's six buttons.
    const QList<QRect> buttons = toolbarButtons(m_desktop->window(container.id));
    QCOMPARE(buttons.size(), 6);
    QVERIFY(m_seat->click(buttons[0].center()));
    QVERIFY(await(pageTitle(QStringLiteral("B"))).isValid());
    QVERIFY(m_seat->click(buttons[1].center()));
    QVERIFY(await(pageTitle(QStringLiteral("A"))).isValid());

    // With the dialog in front again, a second click on the link brings the open browser
    // forward with the keyboard: the compositor gives another program's window the focus for
    // the token the game made from that click. The page is not loaded again, nor a second
    // container opened.
    const int loads = server.requests(QStringLiteral("/a"));
    QVERIFY(aboutInFront(about));
    // Sway's title events come through a pipe of their own: the ones of Forward first.
    QTRY_VERIFY(containerTitles().endsWith(QStringLiteral("Zembrik Comments - [Page A]")));
    const qsizetype titlesBefore = containerTitles().size();
    QVERIFY(m_seat->click(about.toScreen(centreOf(aboutlayout::label1))));
    QVERIFY(answeredTheClick(container.id));
    // Nor is its title touched: a reload would show in it by now.
    QTest::qWait(1000);
    const QStringList retitled = containerTitles().mid(titlesBefore);
    QVERIFY2(retitled.isEmpty(), qPrintable(retitled.join(QLatin1String(" | "))));
    QCOMPARE(m_desktop->window(container.id).title, QStringLiteral("Zembrik Comments - [Page A]"));
    const QList<Window> open = m_desktop->windows();
    QCOMPARE(
            std::count_if(open.cbegin(), open.cend(),
                          [](const Window &w) { return containerTitle.match(w.title).hasMatch(); }),
            1);
    QCOMPARE(server.requests(QStringLiteral("/a")), loads);

    // Closed from the desktop, the container goes with the browser; the game and the dialog
    // stay. Opened again, it starts afresh.
    QVERIFY(m_desktop->close(m_desktop->window(container.id)));
    QTRY_VERIFY(gone(containerTitle));
    QVERIFY(m_desktop->window(aboutTitle).isValid());
    QVERIFY(m_game.state() == QProcess::Running);
    QVERIFY(m_seat->click(about.toScreen(centreOf(aboutlayout::label1))));
    QVERIFY(await(commentsPage, browserTimeout).isValid());

    // Every title the containers showed, as a task bar saw each of them, is a designed one.
    QStringList designed {QStringLiteral("Zembrik Comments")};
    for (const QString &caption :
         {QStringLiteral("Email me your comments"), QStringLiteral("Working..."),
          QStringLiteral("Zembrik comments"), QStringLiteral("Page A"), QStringLiteral("Page B")})
        designed << QStringLiteral("Zembrik Comments - [%1]").arg(caption);
    const QStringList shown = containerTitles();
    for (const QString &title : shown)
        QVERIFY2(designed.contains(title), qPrintable(shown.join(QLatin1String(" | "))));
    QVERIFY2(shown.contains(designed[2]), qPrintable(shown.join(QLatin1String(" | "))));

    // File > Exit ends everything, the browser too.
    QVERIFY(inFront(m_window, clearOfTheBoard()));
    QVERIFY(m_seat->key(QStringLiteral("alt+f")));
    QVERIFY(m_seat->key(QStringLiteral("x")));
    QVERIFY(m_game.waitForFinished(10000));
    QCOMPARE(m_game.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->windows().isEmpty(), 20000);
}

// The open browser moved to another workspace is brought back from there by the link, and
// takes the keyboard.
void TestSeat::browserBroughtBackFromAnotherWorkspace()
{
    const Window about = openAbout();
    QVERIFY(about.isValid());
    const Window container = openBrowser(about);
    QVERIFY(container.isValid());
    if (!m_desktop->moveToAnotherWorkspace(container))
        QSKIP("this desktop has no workspaces the test can reach");
    QTRY_VERIFY(!m_desktop->window(container.id).visible);
    QVERIFY(aboutInFront(about));
    QVERIFY(m_seat->click(about.toScreen(centreOf(aboutlayout::label1))));
    QVERIFY(answeredTheClick(container.id));
}

// The open browser minimised is brought back by the link, as from another workspace.
void TestSeat::browserBroughtBackFromMinimised()
{
    const Window about = openAbout();
    QVERIFY(about.isValid());
    const Window container = openBrowser(about);
    QVERIFY(container.isValid());
    if (!m_desktop->minimise(container))
        QSKIP("this desktop has no minimising the test can reach");
    QTRY_VERIFY(m_desktop->window(container.id).minimised);
    QVERIFY(aboutInFront(about));
    QVERIFY(m_seat->click(about.toScreen(centreOf(aboutlayout::label1))));
    QVERIFY(answeredTheClick(container.id));
}

// A browser that was killed is started afresh by the next click, and the game plays on. The
// game's windows closed leave the browser open, and closing it then ends the program, with
// nothing of it left running.
void TestSeat::browserKilledOrLeftOpen()
{
    const Window about = openAbout();
    QVERIFY(about.isValid());
    Window container = openBrowser(about);
    QVERIFY(container.isValid());
    QVERIFY(container.pid != m_game.processId());

    const QList<qint64> killed = family(container.pid);
    QCOMPARE(::kill(pid_t(container.pid), SIGKILL), 0);
    // The web engine's processes end once they find their browser gone: on a busy machine that
    // can take a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(allEnded(killed), 20000);
    QTRY_VERIFY(gone(containerTitle));
    QVERIFY(m_game.state() == QProcess::Running);
    container = openBrowser(about);
    QVERIFY(container.isValid());
    QVERIFY(!killed.contains(container.pid));

    QVERIFY(aboutInFront(about));
    QVERIFY(m_seat->key(QStringLiteral("Escape")));
    QTRY_VERIFY(gone(aboutTitle));
    QVERIFY(inFront(m_window, clearOfTheBoard()));
    QVERIFY(playFirstMove());
    QVERIFY(m_desktop->close(m_desktop->window(gameTitle)));
    QTRY_VERIFY(gone(gameTitle));
    QTest::qWait(1000); // time enough for the browser to follow, were it to
    QVERIFY(m_desktop->window(container.id).isValid());
    QVERIFY(m_game.state() == QProcess::Running); // the program lives on in its browser

    const QList<qint64> browser = family(container.pid);
    QVERIFY(m_desktop->close(m_desktop->window(container.id)));
    QVERIFY(m_game.waitForFinished(20000));
    QCOMPARE(m_game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_game.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allEnded(browser), 20000);
}

// With the game killed, the browser stays usable until the person closes it.
void TestSeat::browserOutlivesAKilledGame()
{
    const Window about = openAbout();
    QVERIFY(about.isValid());
    const Window container = openBrowser(about);
    QVERIFY(container.isValid());
    const QList<qint64> browser = family(container.pid);
    m_game.kill();
    QVERIFY(m_game.waitForFinished());
    QTRY_VERIFY(gone(gameTitle));
    QTest::qWait(1000);
    QVERIFY(m_desktop->window(container.id).isValid());

    // Still answering the person: its address box takes a typed address.
    PageServer server;
    QVERIFY(m_seat->click(container.toScreen(QPoint(container.rect.width() / 2, 200))));
    QTRY_VERIFY(m_desktop->window(container.id).focused);
    QVERIFY(m_seat->key(QStringLiteral("alt+a")));
    QVERIFY(m_seat->key(QStringLiteral("ctrl+a")));
    QVERIFY(m_seat->type(server.url(QStringLiteral("/a"))));
    QVERIFY(m_seat->key(QStringLiteral("Return")));
    QVERIFY(await(pageTitle(QStringLiteral("A")), browserTimeout).isValid());

    QVERIFY(m_desktop->close(m_desktop->window(container.id)));
    QTRY_VERIFY_WITH_TIMEOUT(allEnded(browser), 20000);
}

// The toolbar's buttons, found by their pictures: the runs of columns where, in the toolbar's
// band, something other than its background is drawn. The toolbar lies under the container's
// menu bar, which is as high as the game window's.
QList<QRect> TestSeat::toolbarButtons(const Window &container)
{
    const int toolbarHeight = twipsToPixels(browserlayout::tbToolBar.height(), dpi);
    const QRect band(container.rect.left(), container.rect.top() + menuBarHeight() + 6,
                     container.rect.width() - 2, toolbarHeight - 12);
    const Shot shot = screen(band);
    QList<QRect> buttons;
    int start = -1;
    for (int x = band.left(); x <= band.right(); ++x) {
        bool drawn = false;
        for (int y = band.top(); y <= band.bottom() && !drawn; ++y)
            drawn = shot.pixel(QPoint(x, y)) != shot.pixel(QPoint(band.right(), y));
        if (drawn && start < 0)
            start = x;
        if (!drawn && start >= 0) {
            buttons << QRect(QPoint(start, band.top()), QPoint(x - 1, band.bottom()));
            start = -1;
        }
    }
    return buttons;
}

QTEST_GUILESS_MAIN(TestSeat)
#include "tst_seat.moc"
