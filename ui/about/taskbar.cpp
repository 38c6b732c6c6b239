#include "taskbar.h"

#include <QtWidgets/QWidget>

#if defined(Q_OS_WIN)
#include "ui/about/windows/hiddenowner.h"

#include <QtCore/QTimer>
#else
#include "ui/common/x11.h"
#endif

namespace zembrik {

#if defined(Q_OS_WIN)

void keepOutOfTaskBar(QWidget *window)
{
    // Qt sets a shown window's owner from its transient parent, which this window has none of,
    // so the hidden owner is given once Qt has shown it.
    QTimer::singleShot(0, window, [window] {
        windows::keepOutOfTaskBar(reinterpret_cast<HWND>(window->winId()));
    });
}

#else

void keepOutOfTaskBar(QWidget *window)
{
    x11::keepOutOfTaskBar(window); // on other desktops there is no hint this program knows
}

#endif

} // namespace zembrik
