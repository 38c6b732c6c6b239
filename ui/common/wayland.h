#pragma once

#include <QtCore/QByteArray>

// The little of Wayland's xdg-activation that Qt 6.4 keeps to itself, spoken over Qt's own
// connection: one program asking the compositor to give the focus to another's window.

class QWindow;

namespace zembrik::wayland {

/// Whether the program runs on Wayland.
bool available();

/// A token for the person's latest click or key in WINDOW, which another program hands to
/// activate() to have its own window brought forward for it. Empty where there is none: not on
/// Wayland, a compositor without xdg-activation, or one that refused.
QByteArray activationToken(QWindow *window);

/// Asks the compositor to activate WINDOW with a token from activationToken(). False, and
/// nothing asked, where the window is not on a Wayland screen or the compositor takes no tokens.
bool activate(QWindow *window, const QByteArray &token);

} // namespace zembrik::wayland
