#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace zembrik::windows {

/// Takes a top-level window out of the task bar while it keeps its caption, by giving it an
/// owner that is never shown: Windows lists an owned window under its owner's button, and an
/// owner that is never shown has none. A tool window would drop out too, but with a thin caption.
/// Works on a window that is already shown, and leaves it shown.
void keepOutOfTaskBar(HWND window);

} // namespace zembrik::windows
