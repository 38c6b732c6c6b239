#pragma once

#include <QtCore/QByteArray>

class QWindow;

namespace zembrik {

/// A Wayland xdg-activation token for the person's latest click or key in WINDOW, for another
/// program to hand back to the compositor with its own window, which is then brought forward
/// for that input. Empty where there is none: not on Wayland, a compositor without
/// xdg-activation, one that refused, or a build without Qt's platform interface.
QByteArray waylandActivationToken(QWindow *window);

} // namespace zembrik
