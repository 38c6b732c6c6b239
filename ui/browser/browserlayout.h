#pragma once

// The comments windows as designed, in twips.

#include <QtCore/QRect>
#include <QtCore/QSize>

namespace zembrik::browserlayout {

inline constexpr QSize containerClient {4680, 3195}; // MDIForm1, restored
inline constexpr QSize browserClient {6540, 5130}; // frmBrowser, restored

inline constexpr QRect tbToolBar {0, 0, 6540, 540};
inline constexpr QRect picAddress {0, 540, 6540, 675};
inline constexpr QRect lblAddress {45, 60, 3075, 255}; // inside picAddress
inline constexpr QRect cboAddress {45, 300, 3795, 315}; // inside picAddress
inline constexpr QRect brwWebBrowser {50, 1215, 5393, 3734};

inline constexpr int cboAddressLoadLeft = 50;
inline constexpr int resizeMargin = 100;

inline constexpr int timerIntervalMs = 5;

} // namespace zembrik::browserlayout
