/*
 * Converts between twips and logical pixels at a given DPI, rounding to the nearest whole unit.
 */
#include "twips.h"

#include <QtWidgets/QWidget>

#include <cmath>

namespace zembrik {

int twipsToPixels(int twips, qreal logicalDpi)
{
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

int pixelsToTwips(int pixels, qreal logicalDpi)
{
    return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi));
}

QPoint twipsToPixels(const QPoint &twips, qreal logicalDpi)
{
    return {twipsToPixels(twips.x(), logicalDpi), twipsToPixels(twips.y(), logicalDpi)};
}

QRect twipsToPixels(const QRect &twips, qreal logicalDpi)
{
    const QPoint topLeft = twipsToPixels(twips.topLeft(), logicalDpi);
    // At 96 dpi a left edge of 20 twips and a width of 20 give edges 1 and 3, so a width of 2,
    // where 20 converted alone gives 1.
    const QPoint end
            = twipsToPixels(twips.topLeft() + QPoint(twips.width(), twips.height()), logicalDpi);
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

qreal layoutDpi(const QWidget *widget)
{
    return widget->logicalDpiX();
}

} // namespace zembrik
