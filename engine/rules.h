#pragma once

#include "cell.h"

#include <optional>

namespace zembrik {

/// The row of the computer's rule table that fired on a board, and the cell it takes.
struct RuleChoice
{
    int row; ///< 1 to 85, in table order
    Cell target;

    friend bool operator==(const RuleChoice &, const RuleChoice &) = default;
};

/// The computer's choice on this board: the first of the 85 rule rows whose tests all hold.
/// Empty exactly when the board has no empty cell. Depends on nothing but the nine values.
std::optional<RuleChoice> chooseRule(const Board &board);

} // namespace zembrik
