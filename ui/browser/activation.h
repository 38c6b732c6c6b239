#pragma once

class QByteArray;
class QWidget;

namespace zembrik {

/// Brings a shown window to the front with the keyboard focus, for the click in the game that
/// asked for it: ACTIVATION is what the desktop gave that click (see browserprotocol.h). A
/// window not on the screen yet is activated once it is.
void bringForward(QWidget *window, const QByteArray &activation);

} // namespace zembrik
