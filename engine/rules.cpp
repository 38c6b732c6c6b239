#include "rules.h"

#include <array>
#include <initializer_list>

namespace zembrik {
namespace {

struct Test
{
    Cell cell;
    CellValue value;
};

// One, three or five tests; a fixed capacity keeps the table constexpr.
class Tests
{
public:
    constexpr Tests(std::initializer_list<Test> tests)
    {
        for (const Test &test : tests)
            m_tests[m_count++] = test;
    }
    constexpr const Test *begin() const { return m_tests.data(); }
    constexpr const Test *end() const { return m_tests.data() + m_count; }

private:
    std::array<Test, 5> m_tests {};
    std::size_t m_count = 0;
};

struct Rule
{
    Tests tests;
    Cell target;
};

using enum Cell;

// The computer's rules, tried from the first row to the last; the first that holds wins.
// clang-format off
constexpr std::array<Rule, 85> ruleTable = {{
    // Complete a computer line: per line, the gap at each of its cells in turn.
    /*  1 */ { { { a2, 2 }, { a3, 2 }, { a1, 0 } }, a1 },
    /*  2 */ { { { a1, 2 }, { a3, 2 }, { a2, 0 } }, a2 },
    /*  3 */ { { { a1, 2 }, { a2, 2 }, { a3, 0 } }, a3 },
    /*  4 */ { { { b2, 2 }, { b3, 2 }, { b1, 0 } }, b1 },
    /*  5 */ { { { b1, 2 }, { b3, 2 }, { b2, 0 } }, b2 },
    /*  6 */ { { { b1, 2 }, { b2, 2 }, { b3, 0 } }, b3 },
    /*  7 */ { { { c2, 2 }, { c3, 2 }, { c1, 0 } }, c1 },
    /*  8 */ { { { c1, 2 }, { c3, 2 }, { c2, 0 } }, c2 },
    /*  9 */ { { { c1, 2 }, { c2, 2 }, { c3, 0 } }, c3 },
    /* 10 */ { { { b1, 2 }, { c1, 2 }, { a1, 0 } }, a1 },
    /* 11 */ { { { b2, 2 }, { c2, 2 }, { a2, 0 } }, a2 },
    /* 12 */ { { { b3, 2 }, { c3, 2 }, { a3, 0 } }, a3 },
    /* 13 */ { { { a1, 2 }, { c1, 2 }, { b1, 0 } }, b1 },
    /* 14 */ { { { a2, 2 }, { c2, 2 }, { b2, 0 } }, b2 },
    /* 15 */ { { { a3, 2 }, { c3, 2 }, { b3, 0 } }, b3 },
    /* 16 */ { { { a1, 2 }, { b1, 2 }, { c1, 0 } }, c1 },
    /* 17 */ { { { a2, 2 }, { b2, 2 }, { c2, 0 } }, c2 },
    /* 18 */ { { { a3, 2 }, { b3, 2 }, { c3, 0 } }, c3 },
    /* 19 */ { { { b2, 2 }, { c3, 2 }, { a1, 0 } }, a1 },
    /* 20 */ { { { a1, 2 }, { c3, 2 }, { b2, 0 } }, b2 },
    /* 21 */ { { { a1, 2 }, { b2, 2 }, { c3, 0 } }, c3 },
    /* 22 */ { { { b2, 2 }, { c1, 2 }, { a3, 0 } }, a3 },
    /* 23 */ { { { a3, 2 }, { c1, 2 }, { b2, 0 } }, b2 },
    /* 24 */ { { { a3, 2 }, { b2, 2 }, { c1, 0 } }, c1 },

    // Block a player line: the same 24 patterns with the player's pieces.
    /* 25 */ { { { a2, 1 }, { a3, 1 }, { a1, 0 } }, a1 },
    /* 26 */ { { { a1, 1 }, { a3, 1 }, { a2, 0 } }, a2 },
    /* 27 */ { { { a1, 1 }, { a2, 1 }, { a3, 0 } }, a3 },
    /* 28 */ { { { b2, 1 }, { b3, 1 }, { b1, 0 } }, b1 },
    /* 29 */ { { { b1, 1 }, { b3, 1 }, { b2, 0 } }, b2 },
    /* 30 */ { { { b1, 1 }, { b2, 1 }, { b3, 0 } }, b3 },
    /* 31 */ { { { c2, 1 }, { c3, 1 }, { c1, 0 } }, c1 },
    /* 32 */ { { { c1, 1 }, { c3, 1 }, { c2, 0 } }, c2 },
    /* 33 */ { { { c1, 1 }, { c2, 1 }, { c3, 0 } }, c3 },
    /* 34 */ { { { b1, 1 }, { c1, 1 }, { a1, 0 } }, a1 },
    /* 35 */ { { { b2, 1 }, { c2, 1 }, { a2, 0 } }, a2 },
    /* 36 */ { { { b3, 1 }, { c3, 1 }, { a3, 0 } }, a3 },
    /* 37 */ { { { a1, 1 }, { c1, 1 }, { b1, 0 } }, b1 },
    /* 38 */ { { { a2, 1 }, { c2, 1 }, { b2, 0 } }, b2 },
    /* 39 */ { { { a3, 1 }, { c3, 1 }, { b3, 0 } }, b3 },
    /* 40 */ { { { a1, 1 }, { b1, 1 }, { c1, 0 } }, c1 },
    /* 41 */ { { { a2, 1 }, { b2, 1 }, { c2, 0 } }, c2 },
    /* 42 */ { { { a3, 1 }, { b3, 1 }, { c3, 0 } }, c3 },
    /* 43 */ { { { b2, 1 }, { c3, 1 }, { a1, 0 } }, a1 },
    /* 44 */ { { { a1, 1 }, { c3, 1 }, { b2, 0 } }, b2 },
    /* 45 */ { { { a1, 1 }, { b2, 1 }, { c3, 0 } }, c3 },
    /* 46 */ { { { b2, 1 }, { c1, 1 }, { a3, 0 } }, a3 },
    /* 47 */ { { { a3, 1 }, { c1, 1 }, { b2, 0 } }, b2 },
    /* 48 */ { { { a3, 1 }, { b2, 1 }, { c1, 0 } }, c1 },

    // The player holds the centre and a corner: take a corner sharing its row or column.
    /* 49 */ { { { b2, 1 }, { a1, 1 }, { a3, 0 } }, a3 },
    /* 50 */ { { { b2, 1 }, { a3, 1 }, { c3, 0 } }, c3 },
    /* 51 */ { { { b2, 1 }, { a1, 1 }, { c1, 0 } }, c1 },
    /* 52 */ { { { b2, 1 }, { a3, 1 }, { a1, 0 } }, a1 },
    /* 53 */ { { { b2, 1 }, { c1, 1 }, { c3, 0 } }, c3 },
    /* 54 */ { { { b2, 1 }, { c3, 1 }, { c1, 0 } }, c1 },
    /* 55 */ { { { b2, 1 }, { c1, 1 }, { a1, 0 } }, a1 },
    /* 56 */ { { { b2, 1 }, { c3, 1 }, { a3, 0 } }, a3 },

    // The player holds two opposite corners: take the first empty of a2, c2, b1, b3.
    /* 57 */ { { { a1, 1 }, { c3, 1 }, { a2, 0 } }, a2 },
    /* 58 */ { { { a1, 1 }, { c3, 1 }, { c2, 0 } }, c2 },
    /* 59 */ { { { a1, 1 }, { c3, 1 }, { b1, 0 } }, b1 },
    /* 60 */ { { { a1, 1 }, { c3, 1 }, { b3, 0 } }, b3 },
    /* 61 */ { { { c1, 1 }, { a3, 1 }, { a2, 0 } }, a2 },
    /* 62 */ { { { c1, 1 }, { a3, 1 }, { c2, 0 } }, c2 },
    /* 63 */ { { { c1, 1 }, { a3, 1 }, { b1, 0 } }, b1 },
    /* 64 */ { { { c1, 1 }, { a3, 1 }, { b3, 0 } }, b3 },

    // The player holds both edges next to an empty corner, whose far corners are empty too.
    /* 65 */ { { { a2, 1 }, { b1, 1 }, { a1, 0 }, { a3, 0 }, { c1, 0 } }, a1 },
    /* 66 */ { { { a2, 1 }, { b3, 1 }, { a3, 0 }, { a1, 0 }, { c3, 0 } }, a3 },
    /* 67 */ { { { b1, 1 }, { c2, 1 }, { c1, 0 }, { a1, 0 }, { c3, 0 } }, c1 },
    /* 68 */ { { { c2, 1 }, { b3, 1 }, { c3, 0 }, { a3, 0 }, { c1, 0 } }, c3 },

    // The player holds both edges next to a corner: take the centre.
    /* 69 */ { { { a2, 1 }, { b1, 1 }, { b2, 0 } }, b2 },
    /* 70 */ { { { a2, 1 }, { b3, 1 }, { b2, 0 } }, b2 },
    /* 71 */ { { { b1, 1 }, { c2, 1 }, { b2, 0 } }, b2 },
    /* 72 */ { { { c2, 1 }, { b3, 1 }, { b2, 0 } }, b2 },

    // The player holds an edge with both neighbouring corners empty: take one of them.
    /* 73 */ { { { a2, 1 }, { a1, 0 }, { a3, 0 } }, a1 },
    /* 74 */ { { { b1, 1 }, { a1, 0 }, { c1, 0 } }, a1 },
    /* 75 */ { { { b3, 1 }, { a3, 0 }, { c3, 0 } }, a3 },
    /* 76 */ { { { c2, 1 }, { c1, 0 }, { c3, 0 } }, c1 },

    // Fallback: centre, then the corners, then the edges.
    /* 77 */ { { { b2, 0 } }, b2 },
    /* 78 */ { { { a1, 0 } }, a1 },
    /* 79 */ { { { c1, 0 } }, c1 },
    /* 80 */ { { { a3, 0 } }, a3 },
    /* 81 */ { { { c3, 0 } }, c3 },
    /* 82 */ { { { b1, 0 } }, b1 },
    /* 83 */ { { { b3, 0 } }, b3 },
    /* 84 */ { { { a2, 0 } }, a2 },
    /* 85 */ { { { c2, 0 } }, c2 },
}};
// clang-format on

constexpr bool testsOwnTarget(const Rule &rule)
{
    for (const Test &test : rule.tests) {
        if (test.cell == rule.target && test.value == Empty)
            return true;
    }
    return false;
}

constexpr bool everyRowTestsItsTarget()
{
    for (const Rule &rule : ruleTable) {
        if (!testsOwnTarget(rule))
            return false;
    }
    return true;
}

// No row may take an occupied cell.
static_assert(everyRowTestsItsTarget());

bool holds(const Rule &rule, const Board &board)
{
    for (const Test &test : rule.tests) {
        if (at(board, test.cell) != test.value)
            return false;
    }
    return true;
}

} // namespace

std::optional<RuleChoice> chooseRule(const Board &board)
{
    for (std::size_t i = 0; i < ruleTable.size(); ++i) {
        if (holds(ruleTable[i], board))
            return RuleChoice {static_cast<int>(i) + 1, ruleTable[i].target};
    }
    return std::nullopt;
}

} // namespace zembrik
