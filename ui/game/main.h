#pragma once

#include "beeper.h"
#include "engine/game.h"
#include "engine/gameview.h"

#include <QtCore/QMargins>
#include <QtWidgets/QMainWindow>

#include <array>
#include <memory>

class QLabel;
class QPushButton;

namespace zembrik {

class LineControl;
class PictureCell;

/// The game window: the board under its instructions cover, and the menus. It is the engine's
/// GameView and hands the person's double-clicks and File > New to its Game.
class Main : public QMainWindow, public GameView
{
    Q_OBJECT
public:
    /// Without a beeper the desktop's bell is used.
    explicit Main(std::unique_ptr<Beeper> beeper = {});
    ~Main() override;

    const Game &game() const { return m_game; }

    void show_piece(Cell cell, CellValue value) override;
    void clear_piece(Cell cell) override;
    void set_strike_line(int line, bool visible) override;
    void set_draw_banner(bool visible) override;
    void set_cells_enabled(bool enabled) override;
    void beep() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createControls();
    void layoutControls();
    void centreOnScreen(const QMargins &frame);
    void removeCover();
    void playCell(Cell cell);
    void newGame();
    void describeState();
    void describeCell(Cell cell, CellValue shown);
    void endWithoutPicture(int id);

    std::unique_ptr<Beeper> m_beeper;
    QWidget *m_board = nullptr;
    QPushButton *m_command1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label1 = nullptr;
    std::array<LineControl *, 12> m_lines {}; // Line1 .. Line12
    std::array<PictureCell *, 9> m_cells {}; // Image1 .. Image9
    Game m_game;
    bool m_ending = false; // a picture could not be loaded: the program is closing
};

} // namespace zembrik
