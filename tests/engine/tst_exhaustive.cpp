// Every game a person can play from an empty board, with the invariants checked after each turn.
#include "engine/game.h"
#include "engine/lines.h"
#include "views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <vector>

using namespace zembrik;
using namespace zembrik::test;

namespace {

// games is counted on its own at every finished game, so that the test can compare it with the sum
// of the three results.
struct Tally
{
    int games = 0;
    int playerWins = 0;
    int computerWins = 0;
    int draws = 0;
};

bool lineComplete(const Board &board, const Line &line, CellValue side)
{
    return std::ranges::all_of(line.cells, [&](Cell c) { return at(board, c) == side; });
}

// Compares the board before and after one turn, then the view with the board. The assertions only
// leave this function when they fail, so the caller has to ask for a fatal failure afterwards.
void checkTurn(const Game &game, const MirrorView &view, const Board &before, Cell move,
               int endCallsBefore)
{
    const Board &after = game.cells();
    int placedByComputer = 0;
    for (Cell c : allCells) {
        const CellValue was = at(before, c), now = at(after, c);
        ASSERT_TRUE(now == Empty || now == PlayerPiece || now == ComputerPiece);
        if (was != Empty)
            ASSERT_EQ(now, was) << "piece replaced at " << cellName(c);
        else if (c == move)
            ASSERT_EQ(now, PlayerPiece);
        else if (now != Empty) {
            ASSERT_EQ(now, ComputerPiece);
            ++placedByComputer;
        }

        const int expectedPicture = now == PlayerPiece ? 101 : now == ComputerPiece ? 102 : 0;
        ASSERT_EQ(view.picture[static_cast<std::size_t>(c)], expectedPicture) << cellName(c);
    }
    // Zero is allowed as well: the computer places nothing after a winning move or when the player
    // fills the ninth cell.
    ASSERT_LE(placedByComputer, 1);

    const WinCode win = game.win();
    ASSERT_TRUE(win == InPlay || win == PlayerWon || win == ComputerWon || win == Draw);
    const CellValue winner = win == PlayerWon ? PlayerPiece
            : win == ComputerWon              ? ComputerPiece
                                              : 0;
    // In play and on a draw the winner is 0, so all strike lines must be hidden. After a win, each
    // line the winner has completed must show, which covers two lines finished by one piece.
    for (std::size_t i = 0; i < lineTable.size(); ++i)
        ASSERT_EQ(view.strike[i], winner != 0 && lineComplete(after, lineTable[i], winner));
    ASSERT_EQ(view.banner, win == Draw);

    if (win == InPlay) {
        ASSERT_TRUE(view.enabled);
        // The view was copied from a path still in play, so no beep may have been counted earlier
        // either.
        ASSERT_EQ(view.beeps, 0);
        ASSERT_EQ(view.endCalls, endCallsBefore) << "end-of-game call in a turn still in play";
    } else {
        ASSERT_FALSE(view.enabled);
        ASSERT_EQ(view.beeps, 1);
    }
}

// Walks the game tree depth first. moves holds the player's moves so far, and only paths that are
// still in play are passed down; each finished game is counted once, in the turn that ends it. The
// list is back to its old content when a call returns normally.
void explore(std::vector<Cell> &moves, Tally &tally)
{
    // Replay the path on a fresh game: Game is deliberately not copyable.
    MirrorView view;
    Game game(view);
    for (Cell c : moves)
        game.play_cell(c);

    for (Cell move : allCells) {
        if (game.cell(move) != Empty)
            continue;
        // Each candidate move gets its own game, started from the board reached so far. The copied
        // view brings along the pictures already shown; with a blank one, checkTurn would miss the
        // older pieces.
        MirrorView turnView = view;
        Game turn(turnView, game.cells());
        const int endCallsBefore = turnView.endCalls;
        turn.play_cell(move);
        checkTurn(turn, turnView, game.cells(), move, endCallsBefore);
        // Stops before a broken turn is counted or explored further.
        if (::testing::Test::HasFatalFailure())
            return;

        switch (turn.win()) {
        case InPlay:
            moves.push_back(move);
            explore(moves, tally);
            moves.pop_back();
            break;
        case PlayerWon:
            ++tally.games, ++tally.playerWins;
            break;
        case ComputerWon:
            ++tally.games, ++tally.computerWins;
            break;
        case Draw:
            ++tally.games, ++tally.draws;
            break;
        }
        // A failure deep in the recursion returns through here at each level, so the walk ends
        // instead of trying the remaining moves.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

TEST(Exhaustive, EveryGameKeepsTheInvariants)
{
    std::vector<Cell> moves;
    Tally tally;
    explore(moves, tally);
    std::cout << "games " << tally.games << ": player wins " << tally.playerWins
              << ", computer wins " << tally.computerWins << ", draws " << tally.draws << '\n';
    RecordProperty("games", tally.games);
    // With the counts expected below this makes 0 + 366 + 187 = 553 games. A change in the
    // computer's choice of cells can shift these totals even when it still never loses.
    EXPECT_EQ(tally.games, tally.playerWins + tally.computerWins + tally.draws);
    // The table never loses: every game the person can play ends in a computer win or a draw.
    EXPECT_EQ(tally.playerWins, 0);
    EXPECT_EQ(tally.computerWins, 366);
    EXPECT_EQ(tally.draws, 187);
}
