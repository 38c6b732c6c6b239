// The program on GNOME's compositor, mutter, headless (tests/support/on_mutter.sh), driven from
// outside as a person drives it: every click and key comes from mutter's own seat, through its
// remote-desktop session, and what the program shows is read back as a screen reader reads it.
// Mutter decides here what GNOME decides on a person's desktop: which window takes the focus,
// which one comes in front, and whether a program's request to be brought forward is honoured.
// Mutter opens each window in the middle of the screen (on_mutter.sh asks for that), where the
// test finds it: no window on Wayland is told its place.
//
// The program is the built one, or the one named by ZEMBRIK_UNDER_TEST (an installed tree's).
#include "gnomedesktop.h"

#include "tests/support/processfamily.h"
#include "ui/about/aboutlayout.h"
#include "ui/common/twips.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>

using namespace zembrik;
using gnome::Accessible;

namespace {

constexpr qreal dpi = 96; // the headless output has no physical size
constexpr int browserTimeout = 60000; // the web engine's first start takes a while here

const QString game = QStringLiteral("zembrik");
const QString browser = QStringLiteral("zembrik-browser");
const QRegularExpression gameTitle(QStringLiteral("^Zembrik$"));
const QRegularExpression aboutTitle(QStringLiteral("^About Zembrik$"));
const QRegularExpression containerTitle(QStringLiteral("^Zembrik Comments"));
const QStringList cellNames {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"),
                             QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3"),
                             QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")};

QString program()
{
    const QString named = qEnvironmentVariable("ZEMBRIK_UNDER_TEST");
    return named.isEmpty() ? QStringLiteral(ZEMBRIK_PROGRAM) : named;
}

} // namespace

class TestGnome : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gameWindowFoundByItsDesktopEntry();
    void wholeGameByDoubleClicks_data();
    void wholeGameByDoubleClicks();
    void aboutDialogOpensAndCloses_data();
    void aboutDialogOpensAndCloses();
    void aboutDialogTakesTheKeyboardEachTime();
    void gameWindowComesInFrontOfTheAboutDialog();
    void commentsBrowserOpensInFrontFillingTheScreen();
    void commentsBrowserBroughtForward_data();
    void commentsBrowserBroughtForward();
    void exitClosesTheBrowserToo();

private:
    void startGame(const QProcessEnvironment &environment);
    bool active(const QString &program, const QRegularExpression &title) const
    {
        const Accessible w = m_desktop->window(program, title);
        return w.isValid() && w.has(Accessible::Active);
    }
    gnome::Window openAbout();
    Accessible openBrowser(const gnome::Window &about);
    bool menuItemShown(const QString &name) const
    {
        const Accessible item = m_window.accessible.find(QStringLiteral("menu item"), name);
        return item.isValid() && item.has(Accessible::Showing);
    }
    QString readBoard() const;
    QPoint gameWindowsFoot(const gnome::Window &about) const;

    std::unique_ptr<gnome::AccessibilityBus> m_desktop;
    std::unique_ptr<gnome::Seat> m_seat;
    gnome::MutterLog m_log;
    QTemporaryDir m_emptyPath; // no system-information tool is found there
    QProcess m_game;
    QList<qint64> m_programs; // the game and whatever it started
    gnome::Window m_window;
};

void TestGnome::initTestCase()
{
    QVERIFY2(m_log.exists(), "run me with tests/support/on_mutter.sh");
    m_desktop = std::make_unique<gnome::AccessibilityBus>();
    QVERIFY(m_desktop->isConnected());
    m_seat = std::make_unique<gnome::Seat>();
    QVERIFY(m_seat->isReady());
}

void TestGnome::init()
{
    m_log.mark();
    QVERIFY(m_desktop->windows(game).isEmpty());
    QVERIFY(m_desktop->windows(browser).isEmpty());
    startGame(QProcessEnvironment::systemEnvironment());
}

void TestGnome::startGame(const QProcessEnvironment &base)
{
    QProcessEnvironment environment = base;
    environment.insert(QStringLiteral("PATH"), m_emptyPath.path());
    m_game.setProcessEnvironment(environment);
    // The protocol log, where asked for, is read; anything else the program says is shown.
    m_game.setProcessChannelMode(environment.contains(QStringLiteral("WAYLAND_DEBUG"))
                                         ? QProcess::ForwardedOutputChannel
                                         : QProcess::ForwardedChannels);
    m_game.start(program(), QStringList());
    QVERIFY(m_game.waitForStarted());
    // A program started by the person takes the focus.
    QTRY_VERIFY_WITH_TIMEOUT(active(game, gameTitle), 20000);
    m_window = gnome::centred(m_desktop->window(game, gameTitle));
}

void TestGnome::cleanup()
{
    if (m_game.state() != QProcess::NotRunning) {
        m_programs = family(m_game.processId());
        m_game.kill();
        m_game.waitForFinished();
    }
    // The comments browser outlives a game that was killed, as it would a crash.
    for (qint64 pid : std::as_const(m_programs))
        ::kill(pid_t(pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(allEnded(m_programs), 20000);
    QTRY_VERIFY(m_desktop->windows(game).isEmpty() && m_desktop->windows(browser).isEmpty());
    m_programs.clear();
}

gnome::Window TestGnome::openAbout()
{
    // The menu takes the next key once it is open.
    m_seat->key(QStringLiteral("alt+h"));
    if (!QTest::qWaitFor([&] { return menuItemShown(QStringLiteral("About...")); }))
        return {};
    m_seat->key(QStringLiteral("a"));
    if (!QTest::qWaitFor([&] { return active(game, aboutTitle); }, 10000))
        return {};
    return gnome::centred(m_desktop->window(game, aboutTitle));
}

Accessible TestGnome::openBrowser(const gnome::Window &about)
{
    m_seat->click(about.toScreen(about.accessible.find(QStringLiteral("link"))));
    Accessible container;
    const bool shown = QTest::qWaitFor(
            [&] {
                container = m_desktop->window(browser, containerTitle);
                return container.isValid() && container.has(Accessible::Active);
            },
            browserTimeout);
    return shown ? container : Accessible();
}

// A spot of the game window below its squares, clear of the About dialog open over it; a null
// point where the dialog covers all of that.
QPoint TestGnome::gameWindowsFoot(const gnome::Window &about) const
{
    const QRect window = m_window.accessible.extents();
    int squaresFoot = 0; // in the window's content
    for (const Accessible &square : m_window.accessible.findAll(QStringLiteral("graphic")))
        squaresFoot = std::max(squaresFoot, square.extents().bottom() - window.top());
    const QPoint content = m_window.frame + QPoint(gnome::titleBar.left(), gnome::titleBar.top());
    const int top
            = std::max(about.frame.y() + about.frameSize().height(), content.y() + squaresFoot + 1);
    const int bottom = content.y() + window.height() - 1;
    return top < bottom ? QPoint(content.x() + window.width() / 2, (top + bottom) / 2) : QPoint();
}

// The nine squares in reading order, as the program names them: P the player's piece, C the
// computer's, . empty.
QString TestGnome::readBoard() const
{
    QHash<QString, QChar> pieces;

    for (const Accessible &square : m_window.accessible.findAll(QStringLiteral("graphic"))) {
        const QString name = square.name();
        const QString piece = name.section(QStringLiteral(", "), 1);
        pieces.insert(name.section(QStringLiteral(", "), 0, 0),
                      piece == QLatin1String("your piece")                 ? u'P'
                              : piece == QLatin1String("computer's piece") ? u'C'
                              : piece == QLatin1String("empty")            ? u'.'
                                                                           : u'?');
    }
    QString board;
    for (const QString &cell : cellNames)
        board += pieces.value(cell, u'?');
    return board;
}

// GNOME finds a window's program, its name and its icon by the window's application id: the
// desktop entry of that name, in the desktop's data folders, and the icon the entry names in
// the icon theme there. The program's windows all carry it. Mutter offers no decorations, so
// the toolkit draws each window's title bar itself.
void TestGnome::gameWindowFoundByItsDesktopEntry()
{
    if (qEnvironmentVariableIsEmpty("ZEMBRIK_UNDER_TEST"))
        QSKIP("only an installed program has a desktop entry to be found by");
    // The program again, telling what it asks of the compositor (the Wayland protocol log).
    cleanup();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    startGame(environment);
    QVERIFY(openAbout().isValid());

    // The log comes as the program writes it: read until both windows have told their
    // titles and ids.
    QString log;
    QHash<QString, QString> titles, ids;
    const QRegularExpression request(
            QStringLiteral("-> xdg_toplevel[@#](\\d+)\\.set_(title|app_id)\\(\"([^\"]*)\"\\)"));
    const auto bothTitled = [&] {
        log += QString::fromUtf8(m_game.readAllStandardError());
        for (auto match = request.globalMatch(log); match.hasNext();) {
            const auto found = match.next();
            (found.captured(2) == QLatin1String("title") ? titles : ids)[found.captured(1)]
                    = found.captured(3);
        }
        const auto told = [&](const QString &title) {
            return ids.contains(titles.key(title)); // its title and its id
        };
        return told(QStringLiteral("Zembrik")) && told(QStringLiteral("About Zembrik"));
    };
    QTRY_VERIFY2_WITH_TIMEOUT(bothTitled(), qPrintable(titles.values().join(u',')), 10000);
    const QString gameWindow = titles.key(QStringLiteral("Zembrik"));
    const QString aboutWindow = titles.key(QStringLiteral("About Zembrik"));
    const QString id = ids.value(gameWindow);
    QVERIFY(!id.isEmpty());
    QCOMPARE(ids.value(aboutWindow), id);
    QVERIFY(!log.contains(QLatin1String("\"zxdg_decoration_manager_v1\"")));

    QString entryPath;
    QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dir : std::as_const(dataDirs)) {
        if (QFile::exists(dir + QStringLiteral("/applications/") + id
                          + QStringLiteral(".desktop"))) {
            entryPath = dir + QStringLiteral("/applications/") + id + QStringLiteral(".desktop");
            break;
        }
    }
    QVERIFY2(!entryPath.isEmpty(), qPrintable(id + QLatin1String(" in ") + dataDirs.join(u':')));
    QFile entryFile(entryPath);
    QVERIFY(entryFile.open(QIODevice::ReadOnly));
    QHash<QString, QString> entry;
    for (const QByteArray &line : entryFile.readAll().split('\n')) {
        if (const qsizetype at = line.indexOf('='); at > 0)
            entry.insert(QString::fromUtf8(line.left(at)), QString::fromUtf8(line.mid(at + 1)));
    }
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Zembrik"));
    QCOMPARE(entry.value(QStringLiteral("Exec")).section(u' ', 0, 0),
             QFileInfo(program()).absoluteFilePath());
    const QString icon = entry.value(QStringLiteral("Icon"));
    QVERIFY(!icon.isEmpty());
    QStringList icons;
    for (const QString &dir : std::as_const(dataDirs)) {
        const QDir theme(dir + QStringLiteral("/icons/hicolor"));
        for (const QString &size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const char *type : {".png", ".svg"}) {
                const QString file = theme.filePath(size + QStringLiteral("/apps/") + icon
                                                    + QLatin1String(type));
                if (QFile::exists(file))
                    icons << file;
            }
        }
    }
    QVERIFY2(!icons.isEmpty(), qPrintable(icon));
}

void TestGnome::wholeGameByDoubleClicks_data()
{
    QTest::addColumn<QList<int>>("moves"); // squares in reading order, from 0
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("result");
    QTest::newRow("draw") << QList<int> {0, 1, 6, 5, 7} << QStringLiteral("PPCCCPPPC")
                          << QStringLiteral("Draw");
    QTest::newRow("computer wins") << QList<int> {0, 1, 3} << QStringLiteral("PPCPC.C..")
                                   << QStringLiteral("The computer won");
}

void TestGnome::wholeGameByDoubleClicks()
{
    QFETCH(QList<int>, moves);
    QFETCH(QString, board);
    QFETCH(QString, result);
    const Accessible button = m_window.accessible.find(QStringLiteral("push button"));
    QVERIFY(button.isValid());
    QVERIFY(m_seat->click(m_window.toScreen(button)));
    QTRY_VERIFY(!button.has(Accessible::Showing));
    QCOMPARE(readBoard(), QStringLiteral("........."));
    for (int cell : moves) {
        const Accessible square = m_window.accessible.find(
                QStringLiteral("graphic"), cellNames[cell] + QStringLiteral(", empty"));
        QVERIFY(square.isValid());
        QVERIFY(m_seat->doubleClick(m_window.toScreen(square)));
    }
    QTRY_COMPARE(readBoard(), board);
    QTRY_COMPARE(m_window.accessible.description(), result);
}

void TestGnome::aboutDialogOpensAndCloses_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QString>("close");
    QTest::newRow("Help > About... by mouse, OK") << true << QStringLiteral("OK");
    QTest::newRow("Help > About... by access keys, Escape") << false << QStringLiteral("Escape");
    QTest::newRow("its title bar's close box") << false << QStringLiteral("close box");
}

void TestGnome::aboutDialogOpensAndCloses()
{
    QFETCH(bool, byMouse);
    QFETCH(QString, close);
    gnome::Window about;
    if (byMouse) {
        QVERIFY(m_seat->click(m_window.toScreen(
                m_window.accessible.find(QStringLiteral("menu item"), QStringLiteral("Help")))));
        QTRY_VERIFY(menuItemShown(QStringLiteral("About...")));
        QVERIFY(m_seat->click(m_window.toScreen(m_window.accessible.find(
                QStringLiteral("menu item"), QStringLiteral("About...")))));
        QTRY_VERIFY(active(game, aboutTitle));
        about = gnome::centred(m_desktop->window(game, aboutTitle));
    } else {
        about = openAbout();
    }
    QVERIFY(about.isValid());
    QCOMPARE(about.accessible.role(), QStringLiteral("dialog"));
    QCOMPARE(about.accessible.extents().size(), twipsToPixels(aboutlayout::client, dpi).size());
    if (close == QLatin1String("OK"))
        QVERIFY(m_seat->click(about.toScreen(
                about.accessible.find(QStringLiteral("push button"), QStringLiteral("OK")))));
    else if (close == QLatin1String("close box"))
        // Along the title bar to its close box: the toolkit's title bar takes a press where it
        // last saw the pointer come in.
        QVERIFY(m_seat->move(about.frame
                             + QPoint(about.frameSize().width() / 2, gnome::titleBar.top() / 2))
                && m_seat->click(about.closeBox()));
    else
        QVERIFY(m_seat->key(close));
    QTRY_VERIFY(!m_desktop->window(game, aboutTitle).isValid());
    QVERIFY(m_game.state() == QProcess::Running);
    QTRY_VERIFY(active(game, gameTitle));
}

// Opened from the game window's menu, the dialog takes the keyboard, every time: the toolkit
// asks GNOME to give the game window the keyboard back as the menu closes, and the dialog's own
// request must come after that one. (The order is a race; a few openings show a lost one.)
void TestGnome::aboutDialogTakesTheKeyboardEachTime()
{
    for (int opening = 1; opening <= 16; ++opening) {
        QVERIFY2(openAbout().isValid(), qPrintable(QStringLiteral("opening %1").arg(opening)));
        QVERIFY(m_seat->key(QStringLiteral("Escape")));
        QTRY_VERIFY(!m_desktop->window(game, aboutTitle).isValid());
        QTRY_VERIFY(active(game, gameTitle));
    }
}

// The About dialog is a window of its own to the desktop, not one kept above the game window: a
// click on the game window brings it in front of the dialog.
void TestGnome::gameWindowComesInFrontOfTheAboutDialog()
{
    const gnome::Window about = openAbout();
    QVERIFY(about.isValid());
    // Both open in the middle of the screen; the dialog, the wider, covers the game window but
    // for a strip at its foot, below the squares.
    const QPoint foot = gameWindowsFoot(about);
    QVERIFY(!foot.isNull());
    QVERIFY(m_seat->click(foot));
    QTRY_VERIFY(active(game, gameTitle));
    // The game's Help menu, where the dialog lay over it, opens at a click.
    QVERIFY(m_seat->click(m_window.toScreen(
            m_window.accessible.find(QStringLiteral("menu item"), QStringLiteral("Help")))));
    QTRY_VERIFY(menuItemShown(QStringLiteral("About...")));
    QVERIFY(!active(game, aboutTitle));
    QVERIFY(m_seat->key(QStringLiteral("Escape")));
}

// The link opens the comments browser in front, with the keyboard, and maximised, filling the
// screen as the desktop lays it out.
void TestGnome::commentsBrowserOpensInFrontFillingTheScreen()
{
    const gnome::Window about = openAbout();
    QVERIFY(about.isValid());
    const Accessible container = openBrowser(about);
    QVERIFY(container.isValid());
    QTRY_VERIFY(!active(game, aboutTitle)); // the game hears of it in its own time
    QTRY_COMPARE(container.extents().size(), gnome::screen.size().shrunkBy(gnome::titleBar));
}

void TestGnome::commentsBrowserBroughtForward_data()
{
    // The keys that put the open browser back, the About dialog in front at the end; and whether
    // the game window is in front of the browser then. GNOME's Alt+Tab brings the window that
    // had the focus before to the front; with Shift, the one before that.
    QTest::addColumn<QStringList>("putBack");
    QTest::addColumn<bool>("behindTheGame");
    QTest::newRow("behind the About dialog") << QStringList {QStringLiteral("alt+Tab")} << false;
    QTest::newRow("behind the game window")
            << QStringList {QStringLiteral("alt+Tab"), QStringLiteral("alt+shift+Tab"),
                            QStringLiteral("alt+Tab")}
            << true;
    QTest::newRow("minimised") << QStringList {QStringLiteral("super+h")} << true;
}

// The open browser put back, a second click on the link asks the compositor to bring it
// forward, with the activation token the game made for that click.
void TestGnome::commentsBrowserBroughtForward()
{
    QFETCH(QStringList, putBack);
    QFETCH(bool, behindTheGame);
    const gnome::Window about = openAbout();
    QVERIFY(about.isValid());
    const Accessible container = openBrowser(about);
    QVERIFY(container.isValid());
    QTRY_VERIFY(!m_log.focused().isEmpty());
    const QString containerId = m_log.focused(); // what mutter calls it
    for (const QString &keys : putBack)
        QVERIFY(m_seat->key(keys));
    QTRY_VERIFY(active(game, aboutTitle));
    QTRY_VERIFY(!container.has(Accessible::Active)); // the browser hears of it in its own time

    m_log.mark();
    QVERIFY(m_seat->click(about.toScreen(about.accessible.find(QStringLiteral("link")))));
    // A click shows what is in front where it lands: the game window's foot, or the dialog's
    // OK where the dialog alone lies over the browser.
    const Accessible okButton
            = about.accessible.find(QStringLiteral("push button"), QStringLiteral("OK"));
    const QPoint probe = behindTheGame ? gameWindowsFoot(about) : about.toScreen(okButton);
    QVERIFY(!probe.isNull());
    // Mutter brings a window forward only for a token made from the person's input on the surface
    // that took it. Asked for through KDE's KWindowSystem, where the game is built with it, the
    // token names the dialog's surface and the click: the browser comes forward with the
    // keyboard, from behind the other windows and from minimised (mutter 48).
    if (ZEMBRIK_TOKEN_NAMES_SURFACE) {
        QTRY_VERIFY(container.has(Accessible::Active));
        QVERIFY(m_log.focusedSinceMark().contains(containerId));
        QTRY_VERIFY(!active(game, aboutTitle)); // the game hears of it in its own time
        return;
    }
    // Without it, the token names no surface, as no Qt release's public API gives it (and with
    // Qt 6.4 it carries no click either), so mutter 43 and 48 alike leave the focus where it is,
    // and mark the browser as needing attention.
    QTRY_VERIFY2(m_log.markedForAttention().contains(containerId),
                 qPrintable(m_log.markedForAttention().join(u',') + QLatin1String(" for ")
                            + containerId));
    QVERIFY(active(game, aboutTitle));
    QVERIFY(!m_log.focusedSinceMark().contains(containerId));
    // Minimised, it is nowhere: a click where it lay reaches no window. Mutter takes the clicks
    // in turn, so the one that follows shows when it has taken this one.
    m_log.mark();
    if (putBack.contains(QStringLiteral("super+h")))
        QVERIFY(m_seat->click(gnome::screen.topLeft() + QPoint(20, 20)));
    QVERIFY(m_seat->click(probe));
    if (behindTheGame) {
        QTRY_VERIFY(active(game, gameTitle));
        QVERIFY(!m_log.focusedSinceMark().contains(containerId));
    } else {
        // The dialog closes; the browser, next in line, then takes the focus.
        QTRY_VERIFY(!m_desktop->window(game, aboutTitle).isValid());
    }
}

// File > Exit, chosen with the browser open, ends both programs and closes every window.
void TestGnome::exitClosesTheBrowserToo()
{
    const gnome::Window about = openAbout();
    QVERIFY(about.isValid());
    const Accessible container = openBrowser(about);
    QVERIFY(container.isValid());
    const QList<qint64> programs = family(m_game.processId());
    QVERIFY(programs.size() > 1);
    // The game window in front again: GNOME's Alt+Tab, then Alt+Shift+Tab.
    QVERIFY(m_seat->key(QStringLiteral("alt+Tab")));
    QTRY_VERIFY(active(game, aboutTitle));
    QVERIFY(m_seat->key(QStringLiteral("alt+shift+Tab")));
    QTRY_VERIFY(active(game, gameTitle));
    QVERIFY(m_seat->click(m_window.toScreen(
            m_window.accessible.find(QStringLiteral("menu item"), QStringLiteral("File")))));
    QTRY_VERIFY(menuItemShown(QStringLiteral("Exit")));
    QVERIFY(m_seat->click(m_window.toScreen(
            m_window.accessible.find(QStringLiteral("menu item"), QStringLiteral("Exit")))));
    QVERIFY(m_game.waitForFinished(20000));
    QCOMPARE(m_game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_game.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(allEnded(programs), 20000);
    QTRY_VERIFY(m_desktop->windows(game).isEmpty() && m_desktop->windows(browser).isEmpty());
}

QTEST_GUILESS_MAIN(TestGnome)
#include "tst_gnome.moc"
