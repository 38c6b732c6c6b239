#pragma once

namespace zembrik {

/// In a build with LeakSanitizer: looks for leaks now, once the event loop has ended and every
/// window is gone, instead of at exit. Elsewhere it does nothing. The browser's web engine, and
/// Qt's Wayland platform, load a GL driver that Qt unloads as the application object goes, and
/// the blocks that driver keeps for the whole run would then be found unreachable, under no
/// library's name. The game on Wayland ends without any clean-up at exit.
void checkLeaksBeforeTheDisplayCloses();

} // namespace zembrik
