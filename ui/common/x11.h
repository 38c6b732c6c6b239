#pragma once

#include <cstdint>

// The little of X11 that Qt's public API does not offer, spoken over Qt's own connection.

class QWidget;

namespace zembrik::x11 {

/// Whether the program runs on X11.
bool available();

/// Adds _NET_WM_STATE_SKIP_TASKBAR to a window not yet mapped.
void keepOutOfTaskBar(QWidget *window);

/// Asks the window manager to activate the mapped window for a user action at the given server
/// time (0: unknown), which its focus-stealing prevention weighs. False, and nothing asked, where
/// no window manager takes such requests.
bool activate(QWidget *window, std::uint32_t userTime);

} // namespace zembrik::x11
