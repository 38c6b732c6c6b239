#pragma once

#include <QtCore/QByteArray>

#include <functional>

class QObject;
class QWindow;

namespace zembrik {

/// Asks for a Wayland xdg-activation token for another program to hand back to the compositor
/// with its own window, which is then brought forward. The token is for the click just made in
/// window (none: the last input the program had). done gets it once, from the event loop or at
/// once, while context lives; empty where there is none: not on Wayland, or a compositor without
/// xdg-activation, or one that refused.
void requestWaylandActivationToken(QWindow *window, QObject *context,
                                   std::function<void(const QByteArray &)> done);

} // namespace zembrik
