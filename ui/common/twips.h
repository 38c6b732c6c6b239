#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>

class QWidget;

namespace zembrik {

/// Windows are laid out in twips (1/1440 inch), designed at 15 twips a pixel, i.e. 96 dpi.
/// One conversion for every window: it follows the logical DPI, and Qt's device pixel ratio then
/// scales the logical pixels, so a 2x screen shows everything twice as large and still crisp.
int twipsToPixels(int twips, qreal logicalDpi);

/// The other way: a length in pixels as twips.
int pixelsToTwips(int pixels, qreal logicalDpi);

/// A rectangle given in twips; edges are converted, so neighbours stay neighbours at any scale.
QRect twipsToPixels(const QRect &twips, qreal logicalDpi);
QPoint twipsToPixels(const QPoint &twips, qreal logicalDpi);

/// The logical DPI that the widget's layout follows.
qreal layoutDpi(const QWidget *widget);

} // namespace zembrik
