// The game window in a real (offscreen) window, driven with real mouse and key events.
#include "tests/support/countingbeeper.h"
#include "tests/support/keyboardfocus.h"
#include "tests/support/messageboxwatcher.h"
#include "ui/common/leakcheck.h"
#include "ui/common/linecontrol.h"
#include "ui/common/resources.h"
#include "ui/common/twips.h"
#include "ui/game/beeper.h"
#include "ui/game/layout.h"
#include "ui/game/main.h"
#include "ui/game/picturecell.h"

#include <QtCore/QProcess>
#include <QtGui/QStyleHints>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace zembrik;

namespace {

// Drives a real game window with mouse and key events and compares what it shows and draws with
// the game state behind it. init and cleanup make and delete one window around each test, so a
// test starts with the cover up, and those that play moves lift it first. Moves go in as
// double-clicks at cell centres, and verifyWindowAgreesWithGame then checks pieces, strike lines
// and draw banner against game(). Positions are partly written out here in pixels and partly taken
// from layout, so the two check each other. Started with --without-pictures, the same program
// plays one move with its pictures gone, and a test runs it that way as a child process.
struct DesignedLine
{
    QPoint from;
    // Not drawn itself: Line3 runs from x 16 to 264, and its last pixel is at 263.
    QPoint to;
    int width;
};

// Line1 to Line12 as designed, in pixels at 96 dpi (twips / 15).
// clang-format off
const DesignedLine designedLines[12] = {
    { {  96,   8 }, {  96, 232 }, 1 }, // Line1  grid
    { { 184,   8 }, { 184, 232 }, 1 }, // Line2
    { {  16,  80 }, { 264,  80 }, 1 }, // Line3
    { {  16, 160 }, { 264, 160 }, 1 }, // Line4
    { {  16,  40 }, { 264,  40 }, 5 }, // Line5  top row
    { {  16, 120 }, { 264, 120 }, 5 }, // Line6  middle row
    { {  16, 200 }, { 264, 200 }, 5 }, // Line7  bottom row
    { {  48,   8 }, {  48, 232 }, 5 }, // Line8  left column
    { { 136,   8 }, { 136, 232 }, 5 }, // Line9  middle column
    { { 224,   8 }, { 224, 232 }, 5 }, // Line10 right column
    { {  16,   8 }, { 264, 232 }, 4 }, // Line11 diagonal a1 b2 c3
    { {  16, 232 }, { 264,   8 }, 4 }, // Line12 diagonal a3 b2 c1
};
// clang-format on

} // namespace

// QTest runs the private slots in the order they are declared here, and takes the rows of a test
// from the slot of the same name ending in _data. The helpers below stand outside the slots
// section so that they are not run as tests.
class TestMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAndControlsAsDesigned();
    void coverBlocksTheBoardUntilTheButton();
    void doubleClickOnTheButtonOnlyUncovers();
    void doubleClickRightAfterTheButtonPlays_data();
    void doubleClickRightAfterTheButtonPlays();
    void newGameEndsAnOpenDoubleClick_data();
    void newGameEndsAnOpenDoubleClick();
    void keysOnTheFocusedButtonUncover_data();
    void keysOnTheFocusedButtonUncover();
    void singleClickDoesNothing();
    void linesDrawnOnTheirDesignedPixels();
    void pictureThatCannotLoadEndsTheProgram();
    void computerWinStrikesAndLocks();
    void drawShowsBannerOverPieces();
    void piecesAreScaledPixelForPixel();
    void layoutFollowsLogicalDpi();
    void menusAndAccessKeys();
    void accessibleNamesFollowTheBoard();
    void randomInputKeepsWindowAndGameInStep();
    void exitClosesEveryWindow();
    void desktopBellFallsBackWithoutASoundServer();
    void closeBoxClosesTheGameWindowAlone();

private:
    QPoint cellCentre(int index) const; // in window coordinates
    // Turns a point of the design, in twips from the board's corner, into the window's pixels.
    QPoint inWindow(const QPoint &twips) const;
    QWidget *board() const { return m_window->centralWidget(); }
    // Finds a child at any depth by object name and type. A wrong name or a wrong T gives null,
    // which the assertion catches where assertions are compiled in, so renaming a control means
    // changing the names used here.
    template <typename T>
    T *control(const char *name) const
    {
        auto *w = m_window->findChild<T *>(QLatin1String(name));
        Q_ASSERT(w);
        return w;
    }
    void doubleClickCell(int index);
    void removeCover();
    // The checks in here return only from this helper when they fail. The calling test is marked
    // as failed but runs on unless it asks QTest::currentTestFailed().
    void verifyWindowAgreesWithGame();

    // Owned by the test object from init to cleanup.
    Main *m_window = nullptr;
    // The window's beeper holds a pointer to this counter, so it must outlive the window; as a
    // member it does.
    int m_beeps = 0;
};

void TestMain::init()
{
    // Reset before the window exists, so that the count covers the whole life of this window and
    // nothing from the test before.
    m_beeps = 0;
    m_window = new Main(std::make_unique<CountingBeeper>(&m_beeps));
    m_window->show();
    // Events sent before the window is active could get lost or go elsewhere, so no test starts
    // until then.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestMain::cleanup()
{
    // Done here and not at the end of each test, because a failed check returns from the test
    // early and would leave the window behind for the next one.
    delete m_window;
    m_window = nullptr;
}

QPoint TestMain::inWindow(const QPoint &twips) const
{
    // The board is the window's central widget, so its corner need not be the window's corner.
    // Mouse events are sent to the native window and need positions counted from there.
    return board()->mapTo(m_window, twipsToPixels(twips, layoutDpi(m_window)));
}

QPoint TestMain::cellCentre(int index) const
{
    // The half size is added in twips and the sum converted once, so rounding happens only at the
    // end. For c3, which spans 2880 to 3975 twips across, the middle is 2880 + 547 = 3427, which
    // is pixel 228 of the board at 96 dpi.
    const QPoint corner = layout::cells[index];
    return inWindow(corner + QPoint(layout::cellSize.width() / 2, layout::cellSize.height() / 2));
}

void TestMain::doubleClickCell(int index)
{
    // Sent to the native window and not to the cell, so that Qt itself finds the widget under the
    // point. Whatever lies over the cell, such as the cover, gets the events first, just as with a
    // person's mouse.
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, cellCentre(index));
}

// Call this only while the button is showing. Once it is gone, the same point belongs to b2, and
// the click would go to that cell.
void TestMain::removeCover()
{
    auto *button = control<QPushButton>("Command1");
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(m_window, button->rect().center()));
    QVERIFY(!button->isVisible());
}

void TestMain::windowAndControlsAsDesigned()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Zembrik"));
    // The sizes and places below are plain pixel numbers that hold only at 96 dpi, so any other
    // resolution stops the test here with a clear reason.
    QCOMPARE(layoutDpi(m_window), 96.0);
    QCOMPARE(board()->size(), QSize(281, 250));
    // Equal limits mean that the window cannot be resized.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    auto *button = control<QPushButton>("Command1");
    // The length and the run of 23 spaces pin the caption down, so that trimming or collapsing its
    // blanks shows up.
    QCOMPARE(button->text().size(), 98);
    QVERIFY(button->text().contains(QStringLiteral("want.") + QString(23, u' ') + "Click"));
    if (keyboardFocusPossible()) // a window never given the keyboard has no focus widget
        QCOMPARE(QApplication::focusWidget(), button);

    // Stacking order, bottom first, and every place and size at 15 twips a pixel.
    QStringList names;
    for (QObject *child : board()->children())
        names << child->objectName();
    // The order decides what covers what: grid lines under the cells, strike lines over the
    // pieces, then the cover Label1 over all of these, and the button on top where it can be
    // clicked.
    QCOMPARE(names, QStringList({"Line1",  "Line2",  "Line3",  "Line4",  "Image1", "Image2",
                                 "Image3", "Image4", "Image5", "Image6", "Image7", "Image8",
                                 "Image9", "Line5",  "Line6",  "Line7",  "Line8",  "Line9",
                                 "Line10", "Line11", "Line12", "Label1", "Label2", "Command1"}));
    QCOMPARE(button->geometry(), QRect(88, 72, 89, 89));
    QCOMPARE(control<QLabel>("Label2")->geometry(), QRect(24, 72, 225, 73));
    QCOMPARE(control<QLabel>("Label1")->geometry(), QRect(0, 0, 281, 249));
    // The design's twips at 96 dpi, written out, so that a wrong number in the layout shows.
    const QPoint cellCorners[9] = {{16, 8},   {104, 8},  {192, 8},   {16, 88},  {104, 88},
                                   {192, 88}, {16, 168}, {104, 168}, {192, 168}};
    for (int i = 0; i < 9; ++i) {
        auto *cell = control<PictureCell>(qPrintable(QStringLiteral("Image%1").arg(i + 1)));
        QCOMPARE(cell->geometry(), QRect(cellCorners[i], QSize(73, 65)));
        QVERIFY(cell->isEnabled());
        QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
    }
    for (int i = 0; i < 12; ++i) {
        auto *line = control<LineControl>(qPrintable(QStringLiteral("Line%1").arg(i + 1)));
        QCOMPARE(line->from(), designedLines[i].from);
        QCOMPARE(line->to(), designedLines[i].to);
        // Only the four grid lines start visible; the eight strike lines wait for a win.
        // isVisibleTo asks whether the line was hidden itself, whatever the state of the windows
        // above it.
        QCOMPARE(line->isVisibleTo(m_window), i < 4);
    }
    QVERIFY(!control<QLabel>("Label2")->isVisibleTo(m_window));
    QCOMPARE(m_window->windowIcon().availableSizes(), QList<QSize>({QSize(32, 32)}));

    // QFontInfo gives the family really used for drawing, while the QFont would only repeat the
    // one asked for.
    const QString drawFamily = QFontInfo(control<QLabel>("Label2")->font()).family();
    QVERIFY2(QStringList({"Times New Roman", "Liberation Serif"}).contains(drawFamily),
             qPrintable(drawFamily));
}

void TestMain::coverBlocksTheBoardUntilTheButton()
{
    if (!keyboardFocusPossible())
        QSKIP(noKeyboardFocus);
    // The cover's colour lies over the grid and every cell; only the bottom strip is bare.
    QImage shot = board()->grab().toImage();
    // At 15 twips a pixel this is (184, 160), where Line2 crosses Line4. The button ends at x 176,
    // so the point shows the cover and not the button.
    const QPoint gridCrossing = twipsToPixels(QPoint(2760, 2400), 96); // clear of the button
    QCOMPARE(shot.pixelColor(gridCrossing), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(gridCrossing + QPoint(0, 20)), QColor(Qt::white));

    // Set up before F2 is pressed, to prove that the key did reach the New action and that the
    // cover stayed in spite of it.
    QSignalSpy newGames(control<QAction>("new"), &QAction::triggered);
    for (int i = 0; i < 9; ++i) {
        if (i != 4) // b2 lies under the button, whose first click would lift the cover
            doubleClickCell(i);
    }
    // Board {} is a board with nine empty cells: the cover took every double-click.
    QCOMPARE(m_window->game().cells(), Board {});

    QTest::keyClick(m_window, Qt::Key_F2);
    QCOMPARE(newGames.size(), 1);
    QVERIFY(control<QLabel>("Label1")->isVisible());
    QVERIFY(control<QPushButton>("Command1")->isVisible());

    removeCover();
    QVERIFY(!control<QLabel>("Label1")->isVisible());
    shot = board()->grab().toImage();
    // The point is now (184, 180), away from the crossing but still on Line2, which runs from y 8
    // to 232. The same pixel was white under the cover.
    QCOMPARE(shot.pixelColor(gridCrossing + QPoint(0, 20)), QColor(Qt::black));

    // No later action brings the cover back.
    QTest::keyClick(m_window, Qt::Key_F2);
    doubleClickCell(0);
    QVERIFY(!control<QLabel>("Label1")->isVisible());
    QVERIFY(!control<QPushButton>("Command1")->isVisible());
    QCOMPARE(m_window->game().cell(Cell::a1), PlayerPiece);
}

void TestMain::doubleClickOnTheButtonOnlyUncovers()
{
    // People double-click the button as its caption tells them to do with the squares. The
    // first click lifts the cover; the second lands on b2, which lies under the button.
    auto *button = control<QPushButton>("Command1");
    const QPoint onButton = button->mapTo(m_window, button->rect().center());
    // Makes sure the test means something: the button's centre is at (132, 116) on the board, and
    // b2 covers x 104 to 176 and y 88 to 152. If the layout moved them apart, the second click
    // would miss the cell and prove nothing.
    QVERIFY(control<PictureCell>("Image5")->geometry().contains(
            board()->mapFrom(m_window, onButton)));
    // The point is kept in window coordinates, so it stays good after the button hides. The second
    // press goes to the same place and finds Image5 there, which must not take it as a move.
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, onButton);
    QVERIFY(!button->isVisible());
    QVERIFY(!control<QLabel>("Label1")->isVisible());
    QCOMPARE(m_window->game().cells(), Board {});
    QCOMPARE(m_window->accessibleDescription(), QStringLiteral("Your move"));

    // The next double-click there plays b2 at once.
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, onButton);
    QCOMPARE(m_window->game().cell(Cell::b2), PlayerPiece);
}

void TestMain::doubleClickRightAfterTheButtonPlays_data()
{
    QTest::addColumn<bool>("buttonDoubleClicked");
    QTest::addColumn<int>("gap"); // ms from the button's last click to the double-click on b2
    // Each gap is tried after a click and after a double-click on the button, which makes six
    // rows.
    for (int gap : {1, 150, 350}) {
        QTest::addRow("click, then %d ms", gap) << false << gap;
        QTest::addRow("double-click, then %d ms", gap) << true << gap;
    }
}

void TestMain::doubleClickRightAfterTheButtonPlays()
{
    // Within the double-click interval Qt pairs the first click on b2 with the button's last
    // click; the person's double-click on b2 must still play it, and only once.
    QFETCH(bool, buttonDoubleClicked);
    QFETCH(int, gap);
    // With a longer gap Qt would not pair the clicks, and the test would pass without trying the
    // case it is for.
    QVERIFY(gap < QGuiApplication::styleHints()->mouseDoubleClickInterval());
    auto *button = control<QPushButton>("Command1");
    const QPoint onButton = button->mapTo(m_window, button->rect().center());
    if (buttonDoubleClicked)
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, onButton);
    else
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onButton);
    QVERIFY(!button->isVisible());
    // QTest leaves a double-click interval after every release; the next press comes sooner.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - gap;
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, onButton);
    QCOMPARE(m_window->game().cell(Cell::b2), PlayerPiece);
    // One computer piece means one reply, so the events on b2 counted as a single move.
    QCOMPARE(std::count(m_window->game().cells().begin(), m_window->game().cells().end(),
                        ComputerPiece),
             1);
}

void TestMain::newGameEndsAnOpenDoubleClick_data()
{
    QTest::addColumn<int>("gap"); // ms from the double-click's last click to the single click
    QTest::newRow("at once") << 1;
    QTest::newRow("within the interval") << 250;
}

void TestMain::newGameEndsAnOpenDoubleClick()
{
    if (!keyboardFocusPossible())
        QSKIP(noKeyboardFocus);
    // A double-click on a1, F2, then one click on a1 within the double-click interval: the
    // double-click has been used up, so the lone click must not pair with its second click.
    QFETCH(int, gap);
    // A gap beyond the interval could never pair the clicks, so the row would prove nothing.
    QVERIFY(gap < QGuiApplication::styleHints()->mouseDoubleClickInterval());
    removeCover();
    doubleClickCell(0);
    QCOMPARE(m_window->game().cell(Cell::a1), PlayerPiece);
    QTest::keyClick(m_window->windowHandle(), Qt::Key_F2);
    QCOMPARE(m_window->game().cells(), Board {});
    // After the last release QTest moves its mouse clock on by a whole double-click interval.
    // Taking off the interval less the gap leaves just the gap, so the row with 250 puts the next
    // press about 250 ms after that release, soon enough for Qt to pair them.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - gap;
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, cellCentre(0));
    // a1 is empty again after F2, so a click wrongly taken as a double-click would show up as a
    // piece here.
    QCOMPARE(m_window->game().cells(), Board {});
}

void TestMain::keysOnTheFocusedButtonUncover_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
}

void TestMain::keysOnTheFocusedButtonUncover()
{
    if (!keyboardFocusPossible())
        QSKIP(noKeyboardFocus);
    QFETCH(int, key);
    auto *button = control<QPushButton>("Command1");
    QCOMPARE(QApplication::focusWidget(), button);
    // The Enter key of a keypad arrives with this modifier set, so a handler that accepts only
    // unmodified keys would fail in this row.
    const Qt::KeyboardModifiers modifiers
            = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(m_window->windowHandle(), Qt::Key(key), modifiers);
    QVERIFY(!button->isVisible());
    QVERIFY(!control<QLabel>("Label1")->isVisible());
    QCOMPARE(m_window->game().cells(), Board {});
}

void TestMain::singleClickDoesNothing()
{
    removeCover();
    // Each click goes to another cell than the one before, and QTest spaces them out in time, so
    // no two of them make a double-click. The click on index 4 reaches b2, since the button is
    // gone.
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, cellCentre(i));
    QCOMPARE(m_window->game().cells(), Board {});
    // A double-click counts only with the left button.
    QTest::mouseDClick(m_window->windowHandle(), Qt::RightButton, {}, cellCentre(4));
    QCOMPARE(m_window->game().cells(), Board {});
}

void TestMain::computerWinStrikesAndLocks()
{
    if (!keyboardFocusPossible())
        QSKIP(noKeyboardFocus);
    removeCover();
    QImage shot = board()->grab().toImage();
    // Counts the pure red pixels at nine points along a line, from one tenth to nine tenths of its
    // length. The ends are left out, so a fully drawn strike line gives 9. The conversion is fixed
    // at 96 dpi, as is the picture it is used on.
    auto redAlong = [&](const QImage &image, QPoint fromTwips, QPoint toTwips) {
        int red = 0;
        for (int step = 1; step < 10; ++step) {
            const QPoint p = twipsToPixels(fromTwips + (toTwips - fromTwips) * step / 10, 96);
            red += image.pixelColor(p) == QColor(Qt::red);
        }
        return red;
    };
    for (const auto &line : layout::lines)
        QCOMPARE(redAlong(shot, line.from, line.to), 0);

    // The replies are b2, then a3 to block the top row, then c1, which wins on indexes 2, 4 and 6.
    for (int i : {0, 1, 3}) // a1, a2, b1: the computer completes a3 b2 c1
        doubleClickCell(i);
    QCOMPARE(m_window->game().win(), ComputerWon);
    QCOMPARE(m_beeps, 1);
    verifyWindowAgreesWithGame();

    shot = board()->grab().toImage();
    // Index 11 is Line12, the diagonal from c1 up to a3.
    QCOMPARE(redAlong(shot, layout::lines[11].from, layout::lines[11].to), 9);
    // The other strike lines may show a little red where the drawn diagonal crosses them: the
    // halfway point of Line6 is (140, 120), which is also the middle of Line12. More than two red
    // samples would mean that the line itself is drawn.
    for (int i = 4; i < 11; ++i)
        QCOMPARE(redAlong(shot, layout::lines[i].from, layout::lines[i].to) > 2, false);

    // Locked until a new game: the empty cells take no move.
    const Board final = m_window->game().cells();
    for (int i = 0; i < 9; ++i)
        doubleClickCell(i);
    QCOMPARE(m_window->game().cells(), final);
    // Still one beep: moves tried after the end do not sound it again.
    QCOMPARE(m_beeps, 1);

    QTest::keyClick(m_window, Qt::Key_F2);
    QCOMPARE(m_window->game().cells(), Board {});
    verifyWindowAgreesWithGame();
    // The cells were disabled by the win, so playing b2 shows that the new game has enabled them
    // again.
    doubleClickCell(4);
    QCOMPARE(m_window->game().cell(Cell::b2), PlayerPiece);
}

void TestMain::drawShowsBannerOverPieces()
{
    removeCover();
    // Five moves and the computer's four replies fill all nine cells without a winning line.
    for (int i : {0, 1, 6, 5, 7}) // a1 a2 c1 b3 c2
        doubleClickCell(i);
    QCOMPARE(m_window->game().win(), Draw);
    QCOMPARE(m_beeps, 1);
    verifyWindowAgreesWithGame();

    const QImage shot = board()->grab().toImage();
    const QRect banner = twipsToPixels(layout::label2, 96);
    int red = 0, piece = 0;
    const QImage player = loadBitmap(PlayerBitmap), computer = loadBitmap(ComputerBitmap);
    // Every colour in either bitmap, used below to tell pieces showing through the banner from its
    // letters.
    QSet<QRgb> pieceColours;
    for (const QImage &image : {player, computer})
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                pieceColours.insert(image.pixel(x, y));
    for (int y = banner.top(); y <= banner.bottom(); ++y) {
        for (int x = banner.left(); x <= banner.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            red += c == qRgb(255, 0, 0);
            // White is left out because bare board is white too and would count as a piece.
            piece += pieceColours.contains(c) && c != qRgb(255, 255, 255);
        }
    }
    // The banner covers 225 by 73 pixels, 16425 in all. The limits ask for enough red to be
    // lettering and for about a quarter of the area to show pieces, which an opaque banner could
    // not do.
    QVERIFY2(red > 400, qPrintable(QString::number(red)));
    QVERIFY2(piece > 4000, qPrintable(QString::number(piece))); // pieces around the letters
}

void TestMain::linesDrawnOnTheirDesignedPixels()
{
    removeCover();
    // Takes exact matches only, so a pixel blended at a smoothed edge counts as not drawn and
    // makes the comparison fail.
    auto drawnBy = [](const QImage &shot, QColor colour) {
        QSet<QPoint> points;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == colour)
                    points.insert(QPoint(x, y));
        return points;
    };
    // A level or upright line covers its length from the first point up to the last one, and
    // its width centred on the coordinate; an even width has its extra pixel below or right.
    auto expectedPixels = [](const DesignedLine &line) {
        QSet<QPoint> points;
        // Splits the width around the coordinate. Width 5 gives 2 and 2, so Line5 at y 40 fills
        // rows 38 to 42; width 4 gives 1 and 2; width 1 gives 0 and 0, the coordinate alone.
        const int before = (line.width - 1) / 2, after = line.width / 2;
        if (line.from.y() == line.to.y()) {
            for (int x = line.from.x(); x < line.to.x(); ++x)
                for (int y = line.from.y() - before; y <= line.from.y() + after; ++y)
                    points.insert(QPoint(x, y));
        } else {
            for (int y = line.from.y(); y < line.to.y(); ++y)
                for (int x = line.from.x() - before; x <= line.from.x() + after; ++x)
                    points.insert(QPoint(x, y));
        }
        return points;
    };

    // A set, so the pixels where grid lines cross are held once. The whole board is compared with
    // it, so anything else drawn in black fails too.
    QSet<QPoint> grid;
    for (int i = 0; i < 4; ++i)
        grid += expectedPixels(designedLines[i]);
    QCOMPARE(drawnBy(board()->grab().toImage(), Qt::black), grid);

    for (int k = 0; k < 8; ++k) {
        m_window->set_strike_line(k + 1, true);
        const QSet<QPoint> red = drawnBy(board()->grab().toImage(), Qt::red);
        m_window->set_strike_line(k + 1, false);
        const DesignedLine &line = designedLines[k + 4];
        if (k < 6) {
            QCOMPARE(red, expectedPixels(line));
            continue;
        }
        // A diagonal: its ends sit on its two points, and its band is as wide as designed.
        QVERIFY2(red.contains(line.from), qPrintable(QStringLiteral("Line%1").arg(k + 5)));
        // One step back along the diagonal, which depends on whether it runs down or up. For
        // Line11, (16, 8) and (263, 231) must be red, while (15, 7) and (264, 232) must not, the
        // same half-open rule as for the straight lines.
        const QPoint backward = line.to.y() > line.from.y() ? QPoint(-1, -1) : QPoint(-1, 1);
        QVERIFY(!red.contains(line.from + backward));
        QVERIFY(red.contains(line.to + backward));
        QVERIFY(!red.contains(line.to));
        int across = 0;
        // Column 140 is halfway between x 16 and 264, well away from both ends. The line falls 224
        // pixels over 248, a slope of 0.903, so a band 4 wide measures 4 x 1.347 = 5.4 straight
        // down.
        for (int y = 0; y < 250; ++y)
            across += red.contains(QPoint(140, y));
        QCOMPARE(across, 4 + 1); // 4 pixels across, about 5 down at this slope
    }
}

void TestMain::piecesAreScaledPixelForPixel()
{
    removeCover();
    doubleClickCell(0); // a1 player, b2 computer
    const QPixmap grabbed = board()->grab();
    const QImage shot = grabbed.toImage();
    // grab() returns device pixels, so on a dense screen the picture is larger than the board, and
    // every position below is multiplied by this ratio.
    const qreal ratio = grabbed.devicePixelRatio();
    QCOMPARE(shot.size(), board()->size() * ratio); // twice as large on a 2x screen
    for (auto [index, id] : {std::pair {0, PlayerBitmap}, std::pair {4, ComputerBitmap}}) {
        const QImage bitmap = loadBitmap(id);
        const QRect box = twipsToPixels(QRect(layout::cells[index], layout::cellSize), 96);
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                // The middle of the area that one bitmap pixel fills once stretched over the cell.
                // In a1, 73 wide from x 16, column 0 of a bitmap n pixels wide has its middle at
                // 16 + 36.5 / n. Middles are sampled because rounding near an edge could pick the
                // neighbouring pixel.
                const QPointF centre(box.left() + (x + 0.5) * box.width() / bitmap.width(),
                                     box.top() + (y + 0.5) * box.height() / bitmap.height());
                const QPoint device = (centre * ratio).toPoint();
                QCOMPARE(QColor(shot.pixel(device)), QColor(bitmap.pixel(x, y)));
            }
        }
        // Nearest neighbour: nothing but the bitmap's own colours inside the box.
        QSet<QRgb> own;
        // Smooth scaling would mix neighbouring colours into new ones, and the middles alone might
        // not show that, so every pixel in the box is looked up in this set.
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                own.insert(bitmap.pixel(x, y));
        const QRect deviceBox(box.topLeft() * ratio, box.size() * ratio);
        for (int y = deviceBox.top(); y <= deviceBox.bottom(); ++y)
            for (int x = deviceBox.left(); x <= deviceBox.right(); ++x)
                QVERIFY(own.contains(shot.pixel(x, y)));
    }
}

void TestMain::layoutFollowsLogicalDpi()
{
    const qreal dpi = layoutDpi(m_window);
    // Works at whatever resolution the test is run, unlike the tests with fixed pixels; at 96 dpi
    // it gives 281 by 250.
    QCOMPARE(board()->size(), QSize(qRound(281 * dpi / 96), qRound(250 * dpi / 96)));
    // Both corners are converted separately and the width follows from them. One pixel comes off
    // because a QRect includes its bottom right corner. At 96 dpi the cell runs from x 192 to 264,
    // 73 wide; at 120 dpi from 240 to 330, 91 wide.
    QCOMPARE(control<PictureCell>("Image9")->geometry(),
             QRect(twipsToPixels(QPoint(2880, 2520), dpi),
                   twipsToPixels(QPoint(3975, 3495), dpi) - QPoint(1, 1)));
}

void TestMain::menusAndAccessKeys()
{
    if (!keyboardFocusPossible())
        QSKIP(noKeyboardFocus);
    removeCover();
    // Puts a piece on the board so that New, chosen from the menu below, has something to clear.
    doubleClickCell(0);
    QVERIFY(m_window->game().cell(Cell::a1) == PlayerPiece);

    // Alt+F opens File, N chooses New.
    QTest::keyClick(m_window, Qt::Key_F, Qt::AltModifier);
    QMenu *file = control<QMenu>("file");
    QTRY_VERIFY(file->isVisible());
    // Sent to the menu itself, which must be open by now; that is why its visibility is waited for
    // first.
    QTest::keyClick(file, Qt::Key_N);
    QTRY_VERIFY(!file->isVisible());
    QCOMPARE(m_window->game().cells(), Board {});

    QCOMPARE(file->actions().size(), 3);
    QCOMPARE(file->actions().at(0)->text(), QStringLiteral("&New"));
    QCOMPARE(file->actions().at(0)->shortcut(), QKeySequence(Qt::Key_F2));
    QVERIFY(file->actions().at(1)->isSeparator());
    QCOMPARE(file->actions().at(2)->text(), QStringLiteral("E&xit"));
    QMenu *help = control<QMenu>("help");
    QCOMPARE(help->title(), QStringLiteral("&Help"));
    QCOMPARE(help->actions().at(0)->text(), QStringLiteral("&About..."));
}

void TestMain::accessibleNamesFollowTheBoard()
{
    if (!keyboardFocusPossible())
        QSKIP(noKeyboardFocus);
    removeCover();
    QCOMPARE(m_window->accessibleDescription(), QStringLiteral("Your move"));
    doubleClickCell(0);
    QCOMPARE(control<PictureCell>("Image1")->accessibleName(), QStringLiteral("a1, your piece"));
    QCOMPARE(control<PictureCell>("Image5")->accessibleName(),
             QStringLiteral("b2, computer's piece"));
    QCOMPARE(control<PictureCell>("Image9")->accessibleName(), QStringLiteral("c3, empty"));
    // With a1 already played, these complete the same lost game as in computerWinStrikesAndLocks.
    for (int i : {1, 3})
        doubleClickCell(i);
    QCOMPARE(m_window->accessibleDescription(), QStringLiteral("The computer won"));
    QTest::keyClick(m_window, Qt::Key_F2);
    QCOMPARE(control<PictureCell>("Image1")->accessibleName(), QStringLiteral("a1, empty"));
    QCOMPARE(m_window->accessibleDescription(), QStringLiteral("Your move"));
    for (int i : {0, 1, 6, 5, 7})
        doubleClickCell(i);
    QCOMPARE(m_window->accessibleDescription(), QStringLiteral("Draw"));
    // Focus stays on the program's one focusable control's place: cells never take it.
    QVERIFY(!qobject_cast<PictureCell *>(QApplication::focusWidget()));
}

void TestMain::verifyWindowAgreesWithGame()
{
    // The game is taken as the truth and the window is checked against it. This does not check
    // whether the game itself follows the rules.
    const Game &game = m_window->game();
    const QImage player = loadBitmap(PlayerBitmap), computer = loadBitmap(ComputerBitmap);
    for (int i = 0; i < 9; ++i) {
        auto *cell = control<PictureCell>(qPrintable(QStringLiteral("Image%1").arg(i + 1)));
        const CellValue value = game.cells()[i];
        // An empty cell must hold a null picture, not just a white one.
        const QImage expected = value == PlayerPiece ? player
                : value == ComputerPiece             ? computer
                                                     : QImage();
        QCOMPARE(cell->picture(), expected);
        QCOMPARE(cell->isEnabled(), game.win() == InPlay);
    }
    // Stays Empty both while the game is open and after a draw, so no strike line is expected
    // then.
    const CellValue winner = game.win() == PlayerWon ? PlayerPiece
            : game.win() == ComputerWon              ? ComputerPiece
                                                     : Empty;
    // The order must match Line5 to Line12: three rows, three columns, then the two diagonals.
    // Entry k belongs to the control named Line(k + 5), so {2, 4, 6} goes with Line12.
    const int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                             {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (int k = 0; k < 8; ++k) {
        // Without the test for Empty, three empty cells would count as a complete line. Each line
        // is judged alone, so a move that finishes two lines must show both.
        const bool complete = winner != Empty && game.cells()[lines[k][0]] == winner
                && game.cells()[lines[k][1]] == winner && game.cells()[lines[k][2]] == winner;
        auto *strike = control<LineControl>(qPrintable(QStringLiteral("Line%1").arg(k + 5)));
        QCOMPARE(strike->isVisibleTo(m_window), complete);
    }
    QCOMPARE(control<QLabel>("Label2")->isVisibleTo(m_window), game.win() == Draw);
}

void TestMain::randomInputKeepsWindowAndGameInStep()
{
    if (!keyboardFocusPossible())
        QSKIP(noKeyboardFocus);
    // The fixed seed makes a run repeatable, so the event number in a failure message can be
    // reached again with the same build.
    std::mt19937 random(20261216);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int event = 0; event < 3000; ++event) {
        // Six numbers out of ten fall to the default, a double-click on a random cell, so games
        // get played to their end between the rarer new games and stray clicks.
        switch (pick(10)) {
        case 0:
            QTest::keyClick(m_window, Qt::Key_F2);
            break;
        case 1:
            // A click or double-click on b2 may have lifted the cover already, and removeCover
            // needs the button to be there.
            if (control<QPushButton>("Command1")->isVisible())
                removeCover();
            break;
        case 2:
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, cellCentre(pick(9)));
            break;
        case 3: {
            // Anywhere over the board, grid and strike lines included.
            const QPoint p(pick(board()->width()), pick(board()->height()));
            QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {},
                               board()->mapTo(m_window, p));
            break;
        }
        default:
            doubleClickCell(pick(9));
            break;
        }
        verifyWindowAgreesWithGame();
        // A failed check inside the helper does not end this loop, so it is asked for here. That
        // stops at the first event that breaks the agreement and names it, counting from 0.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after event %1").arg(event)));
    }
    QVERIFY(m_beeps > 10); // many games were played to their end
}

void TestMain::exitClosesEveryWindow()
{
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // A separate window without a parent is open as well, and both must be hidden by the time the
    // action returns, since nothing here waits for events.
    control<QAction>("exit")->trigger();
    QVERIFY(!other.isVisible());
    QVERIFY(!m_window->isVisible());
}

void TestMain::closeBoxClosesTheGameWindowAlone()
{
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // The counterpart of exitClosesEveryWindow: closing the window itself must leave the other one
    // open.
    QVERIFY(m_window->close());
    QVERIFY(other.isVisible());
}

void TestMain::desktopBellFallsBackWithoutASoundServer()
{
    // No sound server here: the theme's bell cannot play, and Qt's beep stands in, every time.
    const auto bell = makeDesktopBeeper();
    // Nothing is compared: the test passes if both calls return. The second shows that the first
    // fallback leaves the beeper usable.
    bell->beep();
    bell->beep();
}

void TestMain::pictureThatCannotLoadEndsTheProgram()
{
    QProcess program;
    // Runs this same program again as a child, because a program that ends itself would take all
    // the other tests with it.
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--without-pictures")});
    QVERIFY(program.waitForFinished(60000));
    const QByteArray out = program.readAllStandardOutput();
    // Tells a crash from an orderly end, which the exit code alone does not.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // The child returns 2 if its window never became active, so only EXIT_FAILURE shows that the
    // missing picture ended it.
    QVERIFY2(program.exitCode() == EXIT_FAILURE, program.readAllStandardError().constData());
    QCOMPARE(out, QByteArray("1 message box titled Zembrik\n"));
}

// The real window after its pictures are gone from the program: the person lifts the cover and
// double-clicks a1. Says what message boxes came up; returns what the program returned.
static int runWithoutPictures(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Main window;
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return 2;
    // The window is built while the pictures are still registered, and only loads after this line
    // fail. Qt does not allow this macro inside a namespace, so the function stands outside one.
    Q_CLEANUP_RESOURCE(pictures);
    MessageBoxWatcher box;
    // Runs once exec() below has started. Asking an application to exit before its event loop runs
    // has no effect, so sending the clicks directly could leave the program waiting for ever.
    QTimer::singleShot(0, &window, [&window] {
        auto *button = window.findChild<QPushButton *>(QStringLiteral("Command1"));
        // Clicks near the button's corner, at about (90, 74) on the board. b2 starts at (104, 88),
        // so this point is on the button but on no cell.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&window, QPoint(2, 2)));
        auto *a1 = window.findChild<PictureCell *>(QStringLiteral("Image1"));
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {},
                           a1->mapTo(&window, a1->rect().center()));
    });
    const int status = QApplication::exec();
    // pictureThatCannotLoadEndsTheProgram compares this line word for word, so change the two
    // together.
    std::printf("%d message box titled %s\n", box.seen, qPrintable(box.title));
    std::fflush(stdout);
    // As the test itself does: on Wayland the GL driver goes with the application.
    checkLeaksBeforeTheDisplayCloses();
    return status;
}

int main(int argc, char *argv[])
{
    // Checked before QTest sees the arguments, since it would refuse an option it does not know.
    if (argc == 2 && qstrcmp(argv[1], "--without-pictures") == 0)
        return runWithoutPictures(argc, argv);
    // Made before the test object and destroyed after it, because widgets need a living
    // application.
    QApplication app(argc, argv);
    TestMain test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int status = QTest::qExec(&test, argc, argv);
    // On Wayland, Qt's platform loads the GL driver, and unloads it as the application goes.
    checkLeaksBeforeTheDisplayCloses();
    return status;
}
#include "tst_main.moc"
