#pragma once

class QWidget;

namespace zembrik {

/// Keeps a top-level window without owner out of the task bar, through the desktop's own hint,
/// while it stays an ordinary window with a normal caption. Call it right before the window is
/// first shown: X11 reads the hint when the window is mapped; on Windows it takes effect just
/// after the window was shown.
void keepOutOfTaskBar(QWidget *window);

} // namespace zembrik
