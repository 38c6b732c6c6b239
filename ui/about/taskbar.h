#pragma once

class QWidget;

namespace zembrik {

/// Keeps a top-level window without owner out of the task bar, through the desktop's own hint,
/// while it stays an ordinary window with a normal caption. Call it before the window is shown.
void keepOutOfTaskBar(QWidget *window);

} // namespace zembrik
