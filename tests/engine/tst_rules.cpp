// The computer's choice of square, row by row.
#include "engine/game.h"
#include "engine/rules.h"
#include "views.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

using namespace zembrik;
using namespace zembrik::test;
using enum Cell;

namespace {

// A board given by the cells of both sides, and the rule expected to fire on it. The row is
// compared as well as the target, because different rows can take the same cell: rows 25 and 34
// both take a1.
struct Case
{
    std::initializer_list<Cell> player;
    std::initializer_list<Cell> computer;
    int row;
    Cell target;
};

// One position for every row that real play reaches, then positions where the order of the rows
// decides.
// clang-format off
const Case knownPositions[] = {
    { { b2, b3, c1, c2 }, { a2, a3, b1 }, 1, a1 },
    { { b1, b2, c1 }, { a1, a3 }, 2, a2 },
    { { b1, b2, c2 }, { a1, a2 }, 3, a3 },
    { { a1, a3, c3 }, { b2, b3 }, 4, b1 },
    { { a1, a2, c1 }, { b1, b2 }, 6, b3 },
    { { a2, a3, b1, b2 }, { a1, c1, c2 }, 9, c3 },
    { { a3, b2, b3, c2 }, { a2, b1, c1 }, 10, a1 },
    { { a1, c1, c3 }, { b2, c2 }, 11, a2 },
    { { a2, a3, b2 }, { a1, c1 }, 13, b1 },
    { { a2, b2, b3 }, { a1, b1 }, 16, c1 },
    { { a1, a3, b1 }, { a2, b2 }, 17, c2 },
    { { a2, b1, b2, c1 }, { a1, a3, b3 }, 18, c3 },
    { { a2, a3, b3 }, { b2, c3 }, 19, a1 },
    { { a2, a3, b1 }, { a1, b2 }, 21, c3 },
    { { a1, a2, b1 }, { b2, c1 }, 22, a3 },
    { { a1, a2, b1 }, { a3, b2 }, 24, c1 },
    { { a2, a3 }, { b2 }, 25, a1 },
    { { a1, a3 }, { b2 }, 26, a2 },
    { { a1, a2 }, { b2 }, 27, a3 },
    { { b2, b3 }, { a1 }, 28, b1 },
    { { b1, b3 }, { a1 }, 29, b2 },
    { { b1, b2 }, { a1 }, 30, b3 },
    { { c2, c3 }, { b2 }, 31, c1 },
    { { c1, c3 }, { b2 }, 32, c2 },
    { { c1, c2 }, { b2 }, 33, c3 },
    { { b1, c1 }, { b2 }, 34, a1 },
    { { b2, c2 }, { a1 }, 35, a2 },
    { { b3, c3 }, { b2 }, 36, a3 },
    { { a1, c1 }, { b2 }, 37, b1 },
    { { a2, c2 }, { a1 }, 38, b2 },
    { { a3, c3 }, { b2 }, 39, b3 },
    { { a1, b1 }, { b2 }, 40, c1 },
    { { a2, b2 }, { a1 }, 41, c2 },
    { { a3, b3 }, { b2 }, 42, c3 },
    { { b2, b3, c3 }, { a3, b1 }, 43, a1 },
    { { a1, b2, b3 }, { a3, b1 }, 45, c3 },
    { { b2, c1 }, { a1 }, 46, a3 },
    { { a3, b2 }, { a1 }, 48, c1 },
    { { a3, b2, c2 }, { a2, c1 }, 50, c3 },
    { { b2, b3, c1 }, { a3, b1 }, 53, c3 },
    { { b2, c3 }, { a1 }, 54, c1 },
    { { a1, c3 }, { b2 }, 57, a2 },
    { { a3, c1 }, { b2 }, 61, a2 },
    { { a2, b1 }, { a1 }, 69, b2 },
    { { a2, b3 }, { a1 }, 70, b2 },
    { { b1, c2 }, { a1 }, 71, b2 },
    { { b3, c2 }, { a3 }, 72, b2 },
    { { a2 }, {}, 73, a1 },
    { { b1 }, {}, 74, a1 },
    { { b3 }, {}, 75, a3 },
    { { c2 }, {}, 76, c1 },
    { { a1 }, {}, 77, b2 },
    { { b2 }, {}, 78, a1 },
    { { a2, b1, c3 }, { a1, b2 }, 79, c1 },             // the win on a1 b2 c3 is blocked: c1 before a3
    { { a2, b1, c1, c3 }, { a1, b2, c2 }, 80, a3 },
    { { a1, a2, b3, c1 }, { a3, b1, b2 }, 81, c3 },
    { { a2, b2, c1, c3 }, { a1, a3, c2 }, 82, b1 },
    { { a3, b1, b2, c3 }, { a1, b3, c1 }, 84, a2 },
    // Where the order of the rows decides.
    { { a3 }, {}, 77, b2 },
    { { c1 }, {}, 77, b2 },
    { { c3 }, {}, 77, b2 },
    { { a2 }, { a1 }, 77, b2 },               // row 73 needs a1 empty
    { { a2, b1 }, {}, 65, a1 },               // before row 69
    { { a2, b1 }, { a3 }, 69, b2 },           // row 65 needs a3 empty
    { { a1, a2, c1, c2 }, { b2, a3, b1 }, 6, b3 }, // winning beats blocking c3
    { { a1, a2, c1 }, { b2, a3 }, 37, b1 },
    { { a3, c2, b1 }, { b2, c1 }, 78, a1 },
    { {}, {}, 77, b2 },
};
// clang-format on

// Every row that picks the computer's square in some game a person can play from the start.
void collectRowsOfPlay(const Board &board, std::set<int> &rows)
{
    // Tries every move of the player and recurses on the board after the computer's answer, so
    // only boards that real play can reach are visited. Boards reached along several paths are
    // visited again, but the set keeps each row once.
    for (Cell move : allCells) {
        if (at(board, move) != Empty)
            continue;
        // The turn is taken apart here because a finished turn shows only its result. The player's
        // piece is placed by hand to get the board as the computer sees it, and chooseRule then
        // tells which row fires.
        Board placed = board;
        placed[static_cast<std::size_t>(move)] = PlayerPiece;
        RecordingView view;
        Game game(view, placed);
        // The win has to be judged before win() is read: after a winning move the computer does
        // not choose, so no row may be recorded for that board.
        game.player_win();
        if (game.win() == InPlay) {
            // When the player has filled the ninth cell there is no choice, and nothing is
            // recorded.
            if (const std::optional<RuleChoice> choice = chooseRule(game.cells()))
                rows.insert(choice->row);
        }
        // A second game plays the same move as a whole turn, which gives the board with the
        // computer's answer. From an empty board, a1 records row 77 above, and the recursion goes
        // on with a1 and b2 taken.
        RecordingView turnView;
        Game turn(turnView, board);
        turn.play_cell(move);
        if (turn.win() == InPlay)
            collectRowsOfPlay(turn.cells(), rows);
    }
}

} // namespace

TEST(Rules, ChoiceOnKnownPositions)
{
    for (const Case &c : knownPositions) {
        const Board board = position(c.player, c.computer);
        const std::optional<RuleChoice> choice = chooseRule(board);
        // This has to stop the test on failure, since the lines after it read the value of choice.
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(*choice, (RuleChoice {c.row, c.target}))
                << "got row " << choice->row << " taking " << cellName(choice->target)
                << ", expected row " << c.row << " taking " << cellName(c.target);
    }
}

// Collects the rows afresh from real games rather than relying on the table. If a change lets play
// reach another row, the count fails, and the loop names any row that has no known position.
TEST(Rules, KnownPositionsCoverEveryRowOfPlay)
{
    std::set<int> ofPlay;
    collectRowsOfPlay(Board {}, ofPlay);
    std::set<int> known;
    for (const Case &c : knownPositions)
        known.insert(c.row);
    EXPECT_EQ(ofPlay.size(), 58u);
    // Checked in one direction only. The table holds 59 different rows and play is expected to
    // reach 58, so a known row outside play is no error.
    for (int row : ofPlay)
        EXPECT_TRUE(known.contains(row)) << "no known position for row " << row;
}

// The five and four pieces leave no cell empty, the one case in which the result holds no value.
TEST(Rules, FullBoardHasNoChoice)
{
    EXPECT_FALSE(chooseRule(position({a1, a2, b3, c1, c2}, {a3, b1, b2, c3})));
}

// comp_move is called on its own, without a move of the player before it. In the first case row 37
// takes b1, and the new piece appears between a3 and b2 rather than last, since the order follows
// the cells and not the time of placing.
TEST(Rules, CompMoveShowsEveryComputerPieceInReadingOrder)
{
    struct Case
    {
        Board board;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
            {position({a1, a2, c1}, {b2, a3}),
             {"show_piece a3 2", "show_piece b1 2", "show_piece b2 2"}},
            // Full: nothing placed, and the pieces are shown all the same.
            {position({a1, a2, b3, c1, c2}, {a3, b1, b2, c3}),
             {"show_piece a3 2", "show_piece b1 2", "show_piece b2 2", "show_piece c3 2"}},
    };
    for (const Case &c : cases) {
        RecordingView view;
        Game game(view, c.board);
        game.comp_move();
        EXPECT_EQ(view.calls, c.calls);
        // Even the full board is still in play here: comp_move places and shows pieces but does
        // not declare the draw.
        EXPECT_EQ(game.win(), InPlay);
    }
}
