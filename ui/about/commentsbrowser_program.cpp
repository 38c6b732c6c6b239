// The comments page in the comments browser, a program of ours.
#include "browserlauncher.h"
#include "commentsbrowser.h"

namespace zembrik::commentsbrowser {

void show(unsigned long userTime, QWindow *window)
{
    BrowserLauncher::instance().show(userTime, window);
}

void close()
{
    BrowserLauncher::instance().closeBrowser();
}

void waitForClose()
{
    BrowserLauncher::instance().waitForBrowser();
}

} // namespace zembrik::commentsbrowser
