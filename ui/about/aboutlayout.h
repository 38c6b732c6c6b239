#pragma once

// The About dialog as designed, in twips from the top-left corner of its client area.

#include <QtCore/QPoint>
#include <QtCore/QRect>

namespace zembrik::aboutlayout {

// The client area, placed from the top-left corner of the screen; the dialog is not centred.
inline constexpr QRect client {2340, 1935, 5730, 3555};

inline constexpr QRect picIcon {240, 240, 540, 540};
inline constexpr QRect lblTitle {1050, 240, 3885, 480};
inline constexpr QRect lblVersion {1050, 780, 3885, 225};
inline constexpr QRect lblDescription {1050, 1125, 3885, 570};
inline constexpr QRect label2 {1080, 1680, 3975, 495};
inline constexpr QRect label1 {1440, 2160, 3255, 255};
inline constexpr QRect lblDisclaimer {255, 2625, 3870, 825};
inline constexpr QRect cmdOK {4245, 2625, 1260, 345};
inline constexpr QRect cmdSysInfo {4260, 3075, 1245, 345};

// The etched separator: a grey line, and a white one a pixel lower and further right.
inline constexpr QPoint greyLineFrom {90, 2445};
inline constexpr QPoint greyLineTo {5654, 2445};
inline constexpr QPoint whiteLineFrom {105, 2460};
inline constexpr QPoint whiteLineTo {5654, 2460};

} // namespace zembrik::aboutlayout
