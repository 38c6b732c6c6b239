#pragma once

class QByteArray;
class QWidget;

namespace zembrik {

/// Brings a window that the desktop has shown before to the front with the keyboard focus, for
/// the click in the game that asked for it: ACTIVATION is what the desktop gave that click (see
/// browserprotocol.h). Asked at once, wherever the window is now: minimised, or on another
/// workspace, the desktop brings it back.
void bringForward(QWidget *window, const QByteArray &activation);

/// The same for a window just shown, asked once it is on the screen: a window manager passes
/// over a request for a window it has not mapped yet.
void bringForwardOnceShown(QWidget *window, const QByteArray &activation);

} // namespace zembrik
