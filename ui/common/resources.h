#pragma once

#include <QtGui/QIcon>
#include <QtGui/QImage>

namespace zembrik {

/// Identifiers of the pictures the program carries.
enum ResourceId {
    PlayerBitmap = 101,
    ComputerBitmap = 102,
    ProgramIcon = 1,
};

/// Bitmap 101 or 102, read from the program's resources at every call (no cache).
QImage loadBitmap(int id);

/// The program icon (icon group 1), for every window.
QIcon programIcon();

/// Where a resource lives inside the program, for readers that need the file itself.
QString resourcePath(int id);

} // namespace zembrik
