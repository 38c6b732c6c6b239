#pragma once

// The 16-colour palette of the piece bitmaps and the small icon, in this order, and the letter
// that stands for each colour in the pixel maps (0 where the maps never use it).

#include <array>
#include <cstdint>

namespace zembrik::palette {

struct Entry
{
    std::uint8_t r, g, b;
    char letter;
};

// clang-format off
inline constexpr std::array<Entry, 16> colours = {{
    { 0x00, 0x00, 0x00, 'K' }, //  0 black
    { 0x80, 0x00, 0x00, 'M' }, //  1 dark red
    { 0x00, 0x80, 0x00, 0 },   //  2 dark green
    { 0x80, 0x80, 0x00, 0 },   //  3 olive
    { 0x00, 0x00, 0x80, 0 },   //  4 navy
    { 0x80, 0x00, 0x80, 0 },   //  5 purple
    { 0x00, 0x80, 0x80, 0 },   //  6 teal
    { 0x80, 0x80, 0x80, 'D' }, //  7 dark grey
    { 0xC0, 0xC0, 0xC0, 'L' }, //  8 light grey
    { 0xFF, 0x00, 0x00, 'R' }, //  9 red
    { 0x00, 0xFF, 0x00, 0 },   // 10 green
    { 0xFF, 0xFF, 0x00, 'Y' }, // 11 yellow
    { 0x00, 0x00, 0xFF, 0 },   // 12 blue
    { 0xFF, 0x00, 0xFF, 0 },   // 13 magenta
    { 0x00, 0xFF, 0xFF, 0 },   // 14 cyan
    { 0xFF, 0xFF, 0xFF, 'W' }, // 15 white
}};
// clang-format on

/// The palette index a map letter stands for, or -1 for '-' (transparent) and unknown letters.
constexpr int indexOf(char letter)
{
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (colours[i].letter == letter)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace zembrik::palette
