/*
 * Maps a colour index to a QColor, asking the system on Windows and using fixed values elsewhere.
 */
#include "systemcolors.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zembrik {

QColor systemColor(SystemColor which)
{
#ifdef Q_OS_WIN
    const COLORREF c = GetSysColor(static_cast<int>(which));
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
#else
    switch (which) {
    case SystemColor::WindowText:
        return QColor(0, 0, 0);
    case SystemColor::CaptionText:
        return QColor(255, 255, 255);
    case SystemColor::AppWorkspace:
        return QColor(171, 171, 171);
    }
    // A value outside the enumerators gives an invalid QColor.
    return {};
#endif
}

} // namespace zembrik
