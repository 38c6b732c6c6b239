// The computer's choice of square, row by row.
#include "engine/game.h"
#include "engine/rules.h"
#include "views.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zembrik;
using namespace zembrik::test;
using enum Cell;

TEST(Rules, ChoiceOnKnownPositions)
{
    struct Case
    {
        std::initializer_list<Cell> player;
        std::initializer_list<Cell> computer;
        int row;
        Cell target;
    };
    // clang-format off
    const Case cases[] = {
        { { a1 }, {}, 77, b2 },
        { { a3 }, {}, 77, b2 },
        { { c1 }, {}, 77, b2 },
        { { c3 }, {}, 77, b2 },
        { { b2 }, {}, 78, a1 },
        { { a2 }, {}, 73, a1 },                   // never a3
        { { b1 }, {}, 74, a1 },                   // never c1
        { { b3 }, {}, 75, a3 },
        { { c2 }, {}, 76, c1 },
        { { a2 }, { a1 }, 77, b2 },               // row 73 needs a1 empty
        { { a1, c3 }, { b2 }, 57, a2 },
        { { b2, c3 }, { a1 }, 54, c1 },
        { { a1, b2 }, { c3 }, 49, a3 },
        { { a1, a2 }, { b2 }, 27, a3 },
        { { a2, b1 }, { a1 }, 69, b2 },
        { { a2, b1 }, {}, 65, a1 },               // before row 69
        { { a2, b1 }, { a3 }, 69, b2 },           // row 65 needs a3 empty
        { { a1, a2, c1, c2 }, { b2, a3, b1 }, 6, b3 }, // winning beats blocking c3
        { { a1, a2, c1 }, { b2, a3 }, 37, b1 },
        { { a3, c2, b1 }, { b2, c1 }, 78, a1 },
        { {}, {}, 77, b2 },
    };
    // clang-format on
    for (const Case &c : cases) {
        const Board board = position(c.player, c.computer);
        const std::optional<RuleChoice> choice = chooseRule(board);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(*choice, (RuleChoice {c.row, c.target}))
                << "got row " << choice->row << " taking " << cellName(choice->target)
                << ", expected row " << c.row << " taking " << cellName(c.target);
    }
}

TEST(Rules, FullBoardHasNoChoice)
{
    EXPECT_FALSE(chooseRule(position({a1, a2, b3, c1, c2}, {a3, b1, b2, c3})));
}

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
        EXPECT_EQ(game.win(), InPlay);
    }
}
