// What a computer move and a whole game cost, so the engine stays far from being a bottleneck.
#include "engine/game.h"
#include "engine/gameview.h"

#include <benchmark/benchmark.h>

using namespace zembrik;
using enum Cell;

namespace {

class NullView : public GameView
{
public:
    void show_piece(Cell, CellValue) override { }
    void clear_piece(Cell) override { }
    void set_strike_line(int, bool) override { }
    void set_draw_banner(bool) override { }
    void set_cells_enabled(bool) override { }
    void beep() override { }
};

Board board(std::initializer_list<Cell> player, std::initializer_list<Cell> computer)
{
    Board b {};
    for (Cell c : player)
        at(b, c) = PlayerPiece;
    for (Cell c : computer)
        at(b, c) = ComputerPiece;
    return b;
}

// Typical boards, from a rule near the top of the table to the fallback at its end.
const Board firstMove = board({a1}, {}); // row 77
const Board blocking = board({a1, a2}, {b2}); // row 27
const Board lateGame = board({a1, a2, c1, b3}, {b2, a3, b1}); // row 81
const Board fullBoard = board({a1, a2, b3, c1, c2}, {a3, b1, b2, c3}); // no row

void BM_CompMove(benchmark::State &state, const Board &position)
{
    NullView view;
    for (auto _ : state) {
        Game game(view, position);
        game.comp_move();
        benchmark::DoNotOptimize(game); // the whole game, as the move left it
    }
}
BENCHMARK_CAPTURE(BM_CompMove, first_move, firstMove);
BENCHMARK_CAPTURE(BM_CompMove, blocking, blocking);
BENCHMARK_CAPTURE(BM_CompMove, late_game, lateGame);
BENCHMARK_CAPTURE(BM_CompMove, full_board, fullBoard);

// A drawn game of five turns, then a new game.
void BM_WholeGame(benchmark::State &state)
{
    NullView view;
    Game game(view);
    for (auto _ : state) {
        for (Cell c : {a1, a2, c1, b3, c2})
            game.play_cell(c);
        benchmark::DoNotOptimize(game.win());
        game.new_game();
    }
}
BENCHMARK(BM_WholeGame);

} // namespace

BENCHMARK_MAIN();
