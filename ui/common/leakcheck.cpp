#include "leakcheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zembrik {

void checkLeaksBeforeTheDisplayCloses()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check(); // the check at exit is then skipped
#endif
}

} // namespace zembrik
