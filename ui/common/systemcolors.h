#pragma once

#include <QtGui/QColor>

namespace zembrik {

/// Indexes into the Windows system colour table, the ones the windows use.
enum class SystemColor {
    WindowText = 8,
    CaptionText = 9,
    AppWorkspace = 12,
};

/// The system colour; where the desktop has no such table, the standard Windows scheme's value.
QColor systemColor(SystemColor which);

} // namespace zembrik
