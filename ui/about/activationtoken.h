#pragma once

#include <QtCore/QByteArray>

namespace zembrik {

/// A Wayland xdg-activation token for another program to hand back to the compositor with its
/// own window, which is then brought forward. Empty where there is none: not on Wayland, or a
/// compositor without xdg-activation, or one that refused.
QByteArray waylandActivationToken();

} // namespace zembrik
