#include "main.h"

#include "beeper.h"
#include "layout.h"
#include "picturecell.h"
#include "ui/common/linecontrol.h"
#include "wrappingbutton.h"

#include "ui/about/commentsbrowser.h"
#include "ui/about/frmabout.h"
#include "ui/common/appinfo.h"
#include "ui/common/fittingfont.h"
#include "ui/common/resources.h"
#include "ui/common/systemcolors.h"
#include "ui/common/twips.h"
#include "ui/common/x11.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>

#include <cstdlib>
#include <optional>

namespace zembrik {

Main::Main(std::unique_ptr<Beeper> beeper)
    : m_beeper(beeper ? std::move(beeper) : makeDesktopBeeper())
    , m_game(*this)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QString::fromLatin1(AppTitle));
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    createMenus();
    createControls();
    layoutControls();
    // Centred with its frame, as Windows centres it. On X11 most window managers tell the frame
    // they will draw before the window is shown; KWin tells it only once it has taken the
    // window, which is centred again then. Where the compositor places windows (Wayland) the
    // position is not the program's.
    const std::optional<QMargins> frame = x11::askFrameExtents(this);
    centreOnScreen(frame.value_or(QMargins()));
    if (!frame)
        x11::whenFrameTold(this, [this](const QMargins &told) { centreOnScreen(told); });
    describeState();
}

Main::~Main() = default;

void Main::closeEvent(QCloseEvent *event)
{
    // Closed from the desktop (close box, system menu), this window leaves the About dialog open.
    // Minimised and out of the task bar, the dialog would leave a running program with nothing
    // on screen, so it comes back. File > Exit closes it anyway.
    if (event->spontaneous()) {
        if (frmAbout *about = frmAbout::instance()) {
            about->setWindowState(about->windowState() & ~Qt::WindowMinimized);
            // Cinnamon's muffin keeps a window minimised that asks for that alone, and takes
            // this program's last input for too old to bring it forward: so it is asked with the
            // time unknown, which the window manager takes as now.
            x11::activate(about, 0);
        }
    }
    QMainWindow::closeEvent(event);
}

void Main::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("file"));
    QAction *newAction = file->addAction(tr("&New"), this, &Main::newGame);
    newAction->setObjectName(QStringLiteral("new"));
    newAction->setShortcut(Qt::Key_F2);
    file->addSeparator()->setObjectName(QStringLiteral("sep"));
    QAction *exit = file->addAction(tr("E&xit"), qApp, [] {
        // Ends the program at once: every window closes, the browser's too, nothing is asked or
        // saved.
        commentsbrowser::close();
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    exit->setObjectName(QStringLiteral("exit"));

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("help"));
    help->addAction(tr("&About..."), this, [] {
            frmAbout::showAbout();
        })->setObjectName(QStringLiteral("about"));
}

void Main::createControls()
{
    m_board = new QWidget(this);
    m_board->setObjectName(QStringLiteral("board"));
    QPalette white = m_board->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_board->setPalette(white);
    m_board->setAutoFillBackground(true);
    setCentralWidget(m_board);

    // Created from the bottom of the stacking order up: the later a control, the higher it lies.
    const QColor windowText = systemColor(SystemColor::WindowText);
    // The index starts at 0 and the object names at 1, so index 4 makes Line5, the first strike
    // line.
    auto makeLine = [this](int i, const QColor &colour) {
        const auto &design = layout::lines[i];
        m_lines[i] = new LineControl(design.from, design.to, design.width, colour, m_board);
        m_lines[i]->setObjectName(QStringLiteral("Line%1").arg(i + 1));
    };
    for (int i = 0; i < layout::firstStrikeLine - 1; ++i)
        makeLine(i, windowText);
    for (int i = 0; i < 9; ++i) {
        auto *cell = new PictureCell(m_board);
        cell->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        const Cell c = allCells[i];
        connect(cell, &PictureCell::doubleClicked, this, [this, c] { playCell(c); });
        // The pointer is stored before describeCell() runs, because that method reaches the cell
        // through m_cells. It also indexes by the Cell value, so allCells[i] has to have the value
        // i.
        m_cells[i] = cell;
        describeCell(c, Empty);
    }
    for (int i = layout::firstStrikeLine - 1; i < 12; ++i) {
        makeLine(i, Qt::red);
        // A child hidden explicitly stays hidden when the window is shown; set_strike_line()
        // reveals it.
        m_lines[i]->hide();
    }

    // The cover lies above the cells and is their sibling, so a double click on it never reaches
    // them. Play by mouse starts only after removeCover().
    m_label1 = new QLabel(m_board);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QPalette cover = m_label1->palette();
    cover.setColor(QPalette::Window, systemColor(SystemColor::CaptionText));
    m_label1->setPalette(cover);
    m_label1->setAutoFillBackground(true);

    m_label2 = new QLabel(QStringLiteral("DRAW"), m_board);
    m_label2->setObjectName(QStringLiteral("Label2"));
    QFont drawFont(QStringLiteral("Times New Roman"), 48, QFont::Normal);
    drawFont.setStyleHint(QFont::Serif);
    m_label2->setFont(drawFont);
    QPalette red = m_label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_label2->setPalette(red);
    m_label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The banner lies across the middle row; mouse input passes through it to what is beneath.
    m_label2->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label2->hide();

    m_command1 = new WrappingButton(QString::fromLatin1(layout::command1Caption), m_board);
    m_command1->setObjectName(QStringLiteral("Command1"));
    // Read aloud, the caption's run of blanks is one pause.
    m_command1->setAccessibleName(m_command1->text().simplified());
    m_command1->setFocusPolicy(Qt::StrongFocus);
    m_command1->setAutoDefault(false);
    connect(m_command1, &QPushButton::clicked, this, &Main::removeCover);
    m_command1->setFocus();
}

void Main::layoutControls()
{
    const qreal dpi = layoutDpi(this);
    const QRect client = twipsToPixels(QRect(QPoint(), layout::clientArea), dpi);
    m_board->setFixedSize(client.size());
    m_command1->setGeometry(twipsToPixels(layout::command1, dpi));
    m_label2->setGeometry(twipsToPixels(layout::label2, dpi));
    m_label1->setGeometry(twipsToPixels(layout::label1, dpi));
    // The captions keep their boxes whatever the desktop's font: a wide one is made smaller.
    fitButtonText(m_command1, WrappingButton::captionFlags);
    fitLabelText(m_label2);
    for (LineControl *line : m_lines)
        line->relayout(dpi);
    for (int i = 0; i < 9; ++i)
        m_cells[i]->setGeometry(twipsToPixels(QRect(layout::cells[i], layout::cellSize), dpi));
    setFixedSize(sizeHint());
}

void Main::centreOnScreen(const QMargins &frame)
{
    const QMarginsF logical = QMarginsF(frame) / devicePixelRatioF();
    const QRectF available = screen()->availableGeometry();
    const QSizeF outer = QRectF(QPointF(), QSizeF(size())).marginsAdded(logical).size();
    const QPointF frameTopLeft = available.topLeft()
            + QPointF(available.width() - outer.width(), available.height() - outer.height()) / 2;
    // The inside's place, not the frame's (move): Qt takes a frame told before the window was
    // shown for none, and would put the inside where the frame was asked for.
    setGeometry(QRect((frameTopLeft + QPointF(logical.left(), logical.top())).toPoint(), size()));
}

// The controls are hidden, not deleted, and newGame() does not bring them back, so the cover shows
// only before the first game.
void Main::removeCover()
{
    m_command1->hide();
    m_label1->hide();
}

void Main::playCell(Cell cell)
{
    m_game.play_cell(cell);
    // Read after play_cell() has returned, so the description reflects the finished turn and not a
    // stage of it.
    describeState();
}

void Main::newGame()
{
    m_game.new_game();
    describeState();
}

void Main::show_piece(Cell cell, CellValue value)
{
    // The same turn can ask for another piece after a picture has failed to load; this test keeps
    // a second message box from opening.
    if (m_ending)
        return;
    // Any value other than PlayerPiece gets the computer's picture, so Empty must go through
    // clear_piece() instead.
    const int id = value == PlayerPiece ? PlayerBitmap : ComputerBitmap;
    const QImage picture = loadBitmap(id);
    if (picture.isNull()) {
        endWithoutPicture(id);
        return;
    }
    m_cells[static_cast<std::size_t>(cell)]->setPicture(picture);
    describeCell(cell, value);
}

void Main::endWithoutPicture(int id)
{
    // The pictures are part of the program; without one it cannot show the game, so it says so
    // and ends. The box is modal, so no input arrives meanwhile; the turn still running finishes
    // without another picture, and the event loop ends when it returns.
    m_ending = true;
    const QString title = QString::fromLatin1(AppTitle);
    QMessageBox box(QMessageBox::Critical, title,
                    tr("%1 cannot load its picture %2 and has to close.").arg(title).arg(id),
                    QMessageBox::Ok, this);
    box.exec();
    QCoreApplication::exit(EXIT_FAILURE);
}

// Empties the cell with a null image and keeps its accessible name in step with what is shown.
void Main::clear_piece(Cell cell)
{
    m_cells[static_cast<std::size_t>(cell)]->setPicture(QImage());
    describeCell(cell, Empty);
}

void Main::set_strike_line(int line, bool visible)
{
    m_lines[static_cast<std::size_t>(line + layout::firstStrikeLine - 2)]->setVisible(visible);
}

void Main::set_draw_banner(bool visible)
{
    m_label2->setVisible(visible);
}

void Main::set_cells_enabled(bool enabled)
{
    // Qt delivers no mouse input to a disabled widget, so this stops double clicks without
    // disconnecting any signal.
    for (PictureCell *cell : m_cells)
        cell->setEnabled(enabled);
}

void Main::beep()
{
    m_beeper->beep();
}

// Sets the name a screen reader speaks for the cell: its board name, then what it holds. Callers
// pass the value being shown, so the game is not asked in the middle of a turn.
void Main::describeCell(Cell cell, CellValue shown)
{
    const QString what = shown == PlayerPiece ? tr("your piece")
            : shown == ComputerPiece          ? tr("computer's piece")
                                              : tr("empty");
    const std::string_view name = cellName(cell);
    // The view is passed with its length because a string_view need not end in a null character.
    // Both arguments go into one arg() call, so a percent sign in a translation is not taken for a
    // place marker.
    m_cells[static_cast<std::size_t>(cell)]->setAccessibleName(
            QStringLiteral("%1, %2").arg(QLatin1StringView(name.data(), name.size()), what));
}

void Main::describeState()
{
    switch (m_game.win()) {
    case PlayerWon:
        setAccessibleDescription(tr("You won"));
        break;
    case ComputerWon:
        setAccessibleDescription(tr("The computer won"));
        break;
    case Draw:
        setAccessibleDescription(tr("Draw"));
        break;
    // Whatever is not a win or a draw counts as a game in progress, including the state after
    // newGame().
    default:
        setAccessibleDescription(tr("Your move"));
        break;
    }
}

} // namespace zembrik
