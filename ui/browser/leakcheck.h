#pragma once

namespace zembrik {

/// In a build with LeakSanitizer: looks for leaks now, once the event loop has ended and every
/// window is gone, instead of at exit. Qt unloads the GL driver the web engine draws with as the
/// application object goes, and the blocks that driver keeps for the whole run would then be
/// found unreachable, under no library's name. Elsewhere it does nothing.
void checkLeaksBeforeTheDisplayCloses();

} // namespace zembrik
