#pragma once

#include <QtCore/QMargins>

#include <cstdint>
#include <functional>
#include <optional>

// The little of X11 that Qt's public API does not offer, spoken over Qt's own connection.

class QWidget;

namespace zembrik::x11 {

/// Whether the program runs on X11.
bool available();

/// Adds _NET_WM_STATE_SKIP_TASKBAR to a window not yet mapped.
void keepOutOfTaskBar(QWidget *window);

/// The frame that the window manager has given the window: its left, top, right and bottom
/// widths, in device pixels. Empty where it has told none (yet).
std::optional<QMargins> frameExtents(QWidget *window);

/// The frame that the window manager will give the window, not yet mapped, asked of it where it
/// takes the request; waits for the answer. Empty where it does not take it, or did not answer.
std::optional<QMargins> askFrameExtents(QWidget *window);

/// Calls TOLD with the frame, as frameExtents gives it, once the window manager first writes it.
void whenFrameTold(QWidget *window, std::function<void(const QMargins &)> told);

/// Asks the window manager to activate the mapped window for a user action at the given server
/// time (0: unknown), which its focus-stealing prevention weighs. False, and nothing asked, where
/// no window manager takes such requests.
bool activate(QWidget *window, std::uint32_t userTime);

} // namespace zembrik::x11
