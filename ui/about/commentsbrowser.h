#pragma once

class QWindow;

namespace zembrik::commentsbrowser {

// Where the comments page is shown: in the comments browser, a program of ours, where Qt
// WebEngine is built; otherwise in the person's own web browser. The build takes one side.

/// Opens the comments page, or brings it forward where it is open already. userTime is the
/// window system's time of the click that asked for it (0: none), window the window it was made
/// in (none: the program's last input).
void show(unsigned long userTime = 0, QWindow *window = nullptr);
/// The game's File > Exit: what the program opened for the page closes too, where it is ours.
void close();
/// At the program's end, once the game's windows have closed: waits for what ends with it.
void waitForClose();

} // namespace zembrik::commentsbrowser
