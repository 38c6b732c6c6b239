// The order of every view call in a turn and in a new game.
#include "engine/game.h"
#include "views.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zembrik;
using namespace zembrik::test;
using enum Cell;
using Calls = std::vector<std::string>;

namespace {

// The whole sequence in its required order: nine pieces cleared in reading order, the cells
// unlocked, the eight strike lines hidden, then the draw banner. The tests compare it as one list,
// so a call that is added, dropped or moved makes them fail.
const Calls newGameCalls = {
        "clear_piece a1",          "clear_piece a2",          "clear_piece a3",
        "clear_piece b1",          "clear_piece b2",          "clear_piece b3",
        "clear_piece c1",          "clear_piece c2",          "clear_piece c3",
        "set_cells_enabled true",  "set_strike_line 1 false", "set_strike_line 2 false",
        "set_strike_line 3 false", "set_strike_line 4 false", "set_strike_line 5 false",
        "set_strike_line 6 false", "set_strike_line 7 false", "set_strike_line 8 false",
        "set_draw_banner false",
};

// Plays only the player's moves; the computer's answers come from the game itself, so the cells
// listed must still be free when their turn comes.
void play(Game &game, std::initializer_list<Cell> moves)
{
    for (Cell c : moves)
        game.play_cell(c);
}

} // namespace

TEST(Game, CreationIsAnEmptyBoardInPlayWithNoViewCall)
{
    RecordingView view;
    Game game(view);
    EXPECT_EQ(game.cells(), Board {});
    EXPECT_EQ(game.win(), InPlay);
    EXPECT_TRUE(view.calls.empty());
}

// The sequence does not depend on what is currently shown: a game without a move gets the same 19
// calls as one that was won or drawn.
TEST(Game, NewGameMakesTheFullSequenceFromEveryState)
{
    struct Case
    {
        const char *name;
        std::initializer_list<Cell> moves;
    };
    // The computer's answers complete these games. In the won one it takes b2, a3 and c1, the
    // diagonal; in the draw it takes b2, a3, b1 and c3, which leaves no cell empty.
    const Case cases[] = {
            {"new", {}},
            {"mid-game", {a1, c3}},
            {"computer won", {a1, a2, b1}},
            {"draw", {a1, a2, c1, b3, c2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingView view;
        Game game(view);
        play(game, c.moves);
        // Drops the calls made while setting up, so that only those of new_game are compared.
        view.take();
        // The second round starts from a board that is already cleared and must still make every
        // call.
        for (int twice = 0; twice < 2; ++twice) {
            game.new_game();
            EXPECT_EQ(view.take(), newGameCalls);
            EXPECT_EQ(game.cells(), Board {});
            EXPECT_EQ(game.win(), InPlay);
        }
        // The next move is the player's, and the computer answers it as on a fresh board.
        game.play_cell(a1);
        EXPECT_EQ(view.take(), (Calls {"show_piece a1 1", "show_piece b2 2"}));
    }
}

// a1 completes the top row and the left column together, so two strike lines are showing when the
// new game begins.
TEST(Game, NewGameAfterAPlayerWinHidesBothStrikeLines)
{
    RecordingView view;
    Game game(view, position({a2, a3, b1, c1}, {b2, b3, c2}));
    game.play_cell(a1);
    ASSERT_EQ(game.win(), PlayerWon);
    view.take();
    game.new_game();
    EXPECT_EQ(view.take(), newGameCalls);
    EXPECT_EQ(game.win(), InPlay);
}

TEST(Game, MoveOnATakenCellChangesNothing)
{
    RecordingView view;
    Game game(view);
    game.play_cell(a1); // the computer answers b2
    const Board before = game.cells();
    view.take();
    // One cell holds the player's own piece and the other the computer's; both must refuse the
    // move without a view call, and the computer must not answer.
    for (Cell taken : {a1, b2}) {
        game.play_cell(taken);
        EXPECT_TRUE(view.calls.empty()) << cellName(taken);
        EXPECT_EQ(game.cells(), before);
        EXPECT_EQ(game.win(), InPlay);
    }
}

// Pieces of the computer from earlier turns are shown again in each turn, while the player's
// earlier pieces are not.
TEST(Game, TurnInPlayShowsThePieceThenEveryComputerPiece)
{
    RecordingView view;
    Game game(view);
    game.play_cell(a1);
    EXPECT_EQ(view.take(), (Calls {"show_piece a1 1", "show_piece b2 2"}));
    game.play_cell(c3); // row 57 takes a2; b2 is shown again, after a2 in reading order
    EXPECT_EQ(view.take(), (Calls {"show_piece c3 1", "show_piece a2 2", "show_piece b2 2"}));
    EXPECT_EQ(game.win(), InPlay);
}

// The computer answers b1 with c1, which completes a3, b2, c1, the eighth line. The order matters:
// pieces first, then the strike line, the lock and the beep.
TEST(Game, ComputerWinStrikesLocksAndBeeps)
{
    RecordingView view;
    Game game(view);
    play(game, {a1, a2}); // computer b2, a3
    view.take();
    game.play_cell(b1);
    EXPECT_EQ(view.take(),
              (Calls {"show_piece b1 1", "show_piece a3 2", "show_piece b2 2", "show_piece c1 2",
                      "set_strike_line 8 true", "set_cells_enabled false", "beep"}));
    EXPECT_EQ(game.win(), ComputerWon);
}

// The computer has four pieces to the player's three here, which play from an empty board cannot
// produce, so the board is handed to the constructor. Its move to a2 also fills the ninth cell,
// and the result must still be a win and not a draw.
TEST(Game, ComputerCompletingTwoLinesGetsBothStrikeLines)
{
    RecordingView view;
    Game game(view, position({b1, b3, c1}, {a1, a3, b2, c2}));
    game.play_cell(c3); // row 2 takes a2: top row and middle column
    EXPECT_EQ(view.take(),
              (Calls {"show_piece c3 1", "show_piece a1 2", "show_piece a2 2", "show_piece a3 2",
                      "show_piece b2 2", "show_piece c2 2", "set_strike_line 1 true",
                      "set_strike_line 5 true", "set_cells_enabled false", "beep"}));
    EXPECT_EQ(game.win(), ComputerWon);
}

// The player's fifth piece fills the board, so the computer has no cell to take. Its four pieces
// are shown again all the same before the banner appears.
TEST(Game, DrawOnTheNinthCell)
{
    RecordingView view;
    Game game(view);
    play(game, {a1, a2, c1, b3});
    view.take();
    game.play_cell(c2);
    EXPECT_EQ(
            view.take(),
            (Calls {"show_piece c2 1", "show_piece a3 2", "show_piece b1 2", "show_piece b2 2",
                    "show_piece c3 2", "set_draw_banner true", "set_cells_enabled false", "beep"}));
    EXPECT_EQ(game.win(), Draw);
}

// The player's line has to be judged before the computer answers. Otherwise the computer would add
// a piece, and in the first case it would complete b1, b2, b3 after the game was already lost.
TEST(Game, PlayerWinStopsTheComputer)
{
    struct Case
    {
        const char *name;
        Board board;
        Cell move;
        Calls calls;
    };
    const Case cases[] = {
            {"one line; the computer could have completed b3",
             position({a1, a2}, {b1, b2}),
             a3,
             {"show_piece a3 1", "set_strike_line 1 true", "set_cells_enabled false", "beep"}},
            {"two lines at once, in table order",
             position({a2, a3, b1, c1}, {b2, b3, c2}),
             a1,
             {"show_piece a1 1", "set_strike_line 1 true", "set_strike_line 4 true",
              "set_cells_enabled false", "beep"}},
            {"a line on the ninth cell is a win, not a draw",
             position({a1, a2, b3, c1}, {b1, b2, c2, c3}),
             a3,
             {"show_piece a3 1", "set_strike_line 1 true", "set_cells_enabled false", "beep"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingView view;
        // Each game has a new view and the constructor makes no view calls, so the list can be
        // compared without emptying it first.
        Game game(view, c.board);
        game.play_cell(c.move);
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_EQ(game.win(), PlayerWon);
        // Only the player's piece may differ from the starting board; any further piece would be
        // an answer from the computer.
        Board expected = c.board;
        at(expected, c.move) = PlayerPiece;
        EXPECT_EQ(game.cells(), expected) << "the computer moved";
    }
}

// An exception from the view must pass through play_cell and leave the board as it was. Otherwise
// the cell would count as taken although no piece is visible in it.
TEST(Game, FailingToShowThePlayersPieceLeavesTheCellEmpty)
{
    struct FailingView : RecordingView
    {
        // Throws before anything is recorded, so the empty call list at the end shows that no
        // other view call was made either.
        void show_piece(Cell, CellValue) override { throw std::runtime_error("no picture"); }
    } view;
    Game game(view);
    EXPECT_THROW(game.play_cell(b2), std::runtime_error);
    EXPECT_EQ(game.cells(), Board {});
    EXPECT_TRUE(view.calls.empty());
}
