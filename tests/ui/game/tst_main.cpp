// The game window in a real (offscreen) window, driven with real mouse and key events.
#include "ui/common/linecontrol.h"
#include "ui/common/resources.h"
#include "ui/common/twips.h"
#include "ui/game/beeper.h"
#include "ui/game/layout.h"
#include "ui/game/main.h"
#include "ui/game/picturecell.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <random>

using namespace zembrik;

namespace {

class CountingBeeper : public Beeper
{
public:
    explicit CountingBeeper(int *count)
        : m_count(count)
    { }
    void beep() override { ++*m_count; }

private:
    int *m_count;
};

} // namespace

class TestMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAndControlsAsDesigned();
    void coverBlocksTheBoardUntilTheButton();
    void singleClickDoesNothing();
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
    QPoint inWindow(const QPoint &twips) const;
    QWidget *board() const { return m_window->centralWidget(); }
    template <typename T>
    T *control(const char *name) const
    {
        auto *w = m_window->findChild<T *>(QLatin1String(name));
        Q_ASSERT(w);
        return w;
    }
    void doubleClickCell(int index);
    void removeCover();
    void verifyWindowAgreesWithGame();

    Main *m_window = nullptr;
    int m_beeps = 0;
};

void TestMain::init()
{
    m_beeps = 0;
    m_window = new Main(std::make_unique<CountingBeeper>(&m_beeps));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestMain::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

QPoint TestMain::inWindow(const QPoint &twips) const
{
    return board()->mapTo(m_window, twipsToPixels(twips, layoutDpi(m_window)));
}

QPoint TestMain::cellCentre(int index) const
{
    const QPoint corner = layout::cells[index];
    return inWindow(corner + QPoint(layout::cellSize.width() / 2, layout::cellSize.height() / 2));
}

void TestMain::doubleClickCell(int index)
{
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, cellCentre(index));
}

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
    QCOMPARE(layoutDpi(m_window), 96.0);
    QCOMPARE(board()->size(), QSize(281, 250));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    auto *button = control<QPushButton>("Command1");
    QCOMPARE(button->text().size(), 98);
    QVERIFY(button->text().contains(QStringLiteral("want.") + QString(23, u' ') + "Click"));
    QCOMPARE(QApplication::focusWidget(), button);

    // Stacking order, bottom first, and every place and size at 15 twips a pixel.
    QStringList names;
    for (QObject *child : board()->children())
        names << child->objectName();
    QCOMPARE(names, QStringList({"Line1",  "Line2",  "Line3",  "Line4",  "Image1", "Image2",
                                 "Image3", "Image4", "Image5", "Image6", "Image7", "Image8",
                                 "Image9", "Line5",  "Line6",  "Line7",  "Line8",  "Line9",
                                 "Line10", "Line11", "Line12", "Label1", "Label2", "Command1"}));
    QCOMPARE(button->geometry(), QRect(88, 72, 89, 89));
    QCOMPARE(control<QLabel>("Label2")->geometry(), QRect(24, 72, 225, 73));
    QCOMPARE(control<QLabel>("Label1")->geometry(), QRect(0, 0, 281, 249));
    for (int i = 0; i < 9; ++i) {
        auto *cell = control<PictureCell>(qPrintable(QStringLiteral("Image%1").arg(i + 1)));
        QCOMPARE(cell->geometry(), QRect(layout::cells[i] / 15, QSize(73, 65)));
        QVERIFY(cell->isEnabled());
        QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
    }
    for (int i = 0; i < 12; ++i) {
        auto *line = control<LineControl>(qPrintable(QStringLiteral("Line%1").arg(i + 1)));
        QCOMPARE(line->from(), layout::lines[i].from / 15);
        QCOMPARE(line->to(), layout::lines[i].to / 15);
        QCOMPARE(line->isVisibleTo(m_window), i < 4);
    }
    QVERIFY(!control<QLabel>("Label2")->isVisibleTo(m_window));
    QCOMPARE(m_window->windowIcon().availableSizes(), QList<QSize>({QSize(32, 32)}));

    const QString drawFamily = QFontInfo(control<QLabel>("Label2")->font()).family();
    QVERIFY2(QStringList({"Times New Roman", "Liberation Serif"}).contains(drawFamily),
             qPrintable(drawFamily));
}

void TestMain::coverBlocksTheBoardUntilTheButton()
{
    // The cover's colour lies over the grid and every cell; only the bottom strip is bare.
    QImage shot = board()->grab().toImage();
    const QPoint gridCrossing = twipsToPixels(QPoint(2760, 2400), 96); // clear of the button
    QCOMPARE(shot.pixelColor(gridCrossing), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(gridCrossing + QPoint(0, 20)), QColor(Qt::white));

    QSignalSpy newGames(control<QAction>("new"), &QAction::triggered);
    for (int i = 0; i < 9; ++i) {
        if (i != 4) // b2 lies under the button, whose first click would lift the cover
            doubleClickCell(i);
    }
    QCOMPARE(m_window->game().cells(), Board {});

    QTest::keyClick(m_window, Qt::Key_F2);
    QCOMPARE(newGames.size(), 1);
    QVERIFY(control<QLabel>("Label1")->isVisible());
    QVERIFY(control<QPushButton>("Command1")->isVisible());

    removeCover();
    QVERIFY(!control<QLabel>("Label1")->isVisible());
    shot = board()->grab().toImage();
    QCOMPARE(shot.pixelColor(gridCrossing + QPoint(0, 20)), QColor(Qt::black));

    // No later action brings the cover back.
    QTest::keyClick(m_window, Qt::Key_F2);
    doubleClickCell(0);
    QVERIFY(!control<QLabel>("Label1")->isVisible());
    QVERIFY(!control<QPushButton>("Command1")->isVisible());
    QCOMPARE(m_window->game().cell(Cell::a1), PlayerPiece);
}

void TestMain::singleClickDoesNothing()
{
    removeCover();
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, cellCentre(i));
    QCOMPARE(m_window->game().cells(), Board {});
    QTest::mouseDClick(m_window->windowHandle(), Qt::RightButton, {}, cellCentre(4));
    QCOMPARE(m_window->game().cells(), Board {});
}

void TestMain::computerWinStrikesAndLocks()
{
    removeCover();
    QImage shot = board()->grab().toImage();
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

    for (int i : {0, 1, 3}) // a1, a2, b1: the computer completes a3 b2 c1
        doubleClickCell(i);
    QCOMPARE(m_window->game().win(), ComputerWon);
    QCOMPARE(m_beeps, 1);
    verifyWindowAgreesWithGame();

    shot = board()->grab().toImage();
    QCOMPARE(redAlong(shot, layout::lines[11].from, layout::lines[11].to), 9);
    for (int i = 4; i < 11; ++i)
        QCOMPARE(redAlong(shot, layout::lines[i].from, layout::lines[i].to) > 2, false);

    // Locked until a new game: the empty cells take no move.
    const Board final = m_window->game().cells();
    for (int i = 0; i < 9; ++i)
        doubleClickCell(i);
    QCOMPARE(m_window->game().cells(), final);
    QCOMPARE(m_beeps, 1);

    QTest::keyClick(m_window, Qt::Key_F2);
    QCOMPARE(m_window->game().cells(), Board {});
    verifyWindowAgreesWithGame();
    doubleClickCell(4);
    QCOMPARE(m_window->game().cell(Cell::b2), PlayerPiece);
}

void TestMain::drawShowsBannerOverPieces()
{
    removeCover();
    for (int i : {0, 1, 6, 5, 7}) // a1 a2 c1 b3 c2
        doubleClickCell(i);
    QCOMPARE(m_window->game().win(), Draw);
    QCOMPARE(m_beeps, 1);
    verifyWindowAgreesWithGame();

    const QImage shot = board()->grab().toImage();
    const QRect banner = twipsToPixels(layout::label2, 96);
    int red = 0, piece = 0;
    const QImage player = loadBitmap(PlayerBitmap), computer = loadBitmap(ComputerBitmap);
    QSet<QRgb> pieceColours;
    for (const QImage &image : {player, computer})
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                pieceColours.insert(image.pixel(x, y));
    for (int y = banner.top(); y <= banner.bottom(); ++y) {
        for (int x = banner.left(); x <= banner.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            red += c == qRgb(255, 0, 0);
            piece += pieceColours.contains(c) && c != qRgb(255, 255, 255);
        }
    }
    QVERIFY2(red > 400, qPrintable(QString::number(red)));
    QVERIFY2(piece > 4000, qPrintable(QString::number(piece))); // pieces around the letters
}

void TestMain::piecesAreScaledPixelForPixel()
{
    removeCover();
    doubleClickCell(0); // a1 player, b2 computer
    const QPixmap grabbed = board()->grab();
    const QImage shot = grabbed.toImage();
    const qreal ratio = grabbed.devicePixelRatio();
    QCOMPARE(shot.size(), board()->size() * ratio); // twice as large on a 2x screen
    for (auto [index, id] : {std::pair {0, PlayerBitmap}, std::pair {4, ComputerBitmap}}) {
        const QImage bitmap = loadBitmap(id);
        const QRect box = twipsToPixels(QRect(layout::cells[index], layout::cellSize), 96);
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const QPointF centre(box.left() + (x + 0.5) * box.width() / bitmap.width(),
                                     box.top() + (y + 0.5) * box.height() / bitmap.height());
                const QPoint device = (centre * ratio).toPoint();
                QCOMPARE(QColor(shot.pixel(device)), QColor(bitmap.pixel(x, y)));
            }
        }
        // Nearest neighbour: nothing but the bitmap's own colours inside the box.
        QSet<QRgb> own;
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
    QCOMPARE(board()->size(), QSize(qRound(281 * dpi / 96), qRound(250 * dpi / 96)));
    QCOMPARE(control<PictureCell>("Image9")->geometry(),
             QRect(twipsToPixels(QPoint(2880, 2520), dpi),
                   twipsToPixels(QPoint(3975, 3495), dpi) - QPoint(1, 1)));
}

void TestMain::menusAndAccessKeys()
{
    removeCover();
    doubleClickCell(0);
    QVERIFY(m_window->game().cell(Cell::a1) == PlayerPiece);

    // Alt+F opens File, N chooses New.
    QTest::keyClick(m_window, Qt::Key_F, Qt::AltModifier);
    QMenu *file = control<QMenu>("file");
    QTRY_VERIFY(file->isVisible());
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
    removeCover();
    QCOMPARE(m_window->accessibleDescription(), QStringLiteral("Your move"));
    doubleClickCell(0);
    QCOMPARE(control<PictureCell>("Image1")->accessibleName(), QStringLiteral("a1, your piece"));
    QCOMPARE(control<PictureCell>("Image5")->accessibleName(),
             QStringLiteral("b2, computer's piece"));
    QCOMPARE(control<PictureCell>("Image9")->accessibleName(), QStringLiteral("c3, empty"));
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
    const Game &game = m_window->game();
    const QImage player = loadBitmap(PlayerBitmap), computer = loadBitmap(ComputerBitmap);
    for (int i = 0; i < 9; ++i) {
        auto *cell = control<PictureCell>(qPrintable(QStringLiteral("Image%1").arg(i + 1)));
        const CellValue value = game.cells()[i];
        const QImage expected = value == PlayerPiece ? player
                : value == ComputerPiece             ? computer
                                                     : QImage();
        QCOMPARE(cell->picture(), expected);
        QCOMPARE(cell->isEnabled(), game.win() == InPlay);
    }
    const CellValue winner = game.win() == PlayerWon ? PlayerPiece
            : game.win() == ComputerWon              ? ComputerPiece
                                                     : Empty;
    const int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                             {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (int k = 0; k < 8; ++k) {
        const bool complete = winner != Empty && game.cells()[lines[k][0]] == winner
                && game.cells()[lines[k][1]] == winner && game.cells()[lines[k][2]] == winner;
        auto *strike = control<LineControl>(qPrintable(QStringLiteral("Line%1").arg(k + 5)));
        QCOMPARE(strike->isVisibleTo(m_window), complete);
    }
    QCOMPARE(control<QLabel>("Label2")->isVisibleTo(m_window), game.win() == Draw);
}

void TestMain::randomInputKeepsWindowAndGameInStep()
{
    std::mt19937 random(20261216);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int event = 0; event < 3000; ++event) {
        switch (pick(10)) {
        case 0:
            QTest::keyClick(m_window, Qt::Key_F2);
            break;
        case 1:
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
    control<QAction>("exit")->trigger();
    QVERIFY(!other.isVisible());
    QVERIFY(!m_window->isVisible());
}

void TestMain::closeBoxClosesTheGameWindowAlone()
{
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QVERIFY(m_window->close());
    QVERIFY(other.isVisible());
}

void TestMain::desktopBellFallsBackWithoutASoundServer()
{
    // No sound server here: the theme's bell cannot play, and Qt's beep stands in, every time.
    const auto bell = makeDesktopBeeper();
    bell->beep();
    bell->beep();
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
