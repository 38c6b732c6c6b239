/*
 * Shrinks a font in half-point steps until the text, measured with its layout flags, fits a box,
 * and applies this to labels.
 */
#include "fittingfont.h"

#include <QtGui/QFontMetricsF>
#include <QtWidgets/QLabel>

namespace zembrik {

QFont fittingFont(QFont font, const QRect &box, int flags, const QString &text)
{
    constexpr qreal smallest = 6.0;
    auto fits = [&](const QFont &f) {
        const QRectF needed = QFontMetricsF(f).boundingRect(box, flags, text);
        return needed.height() <= box.height() && needed.width() <= box.width();
    };
    // A font sized in pixels reports a point size of -1 and comes back unchanged; text too big
    // even at the limit still overflows.
    while (font.pointSizeF() > smallest && !fits(font))
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

void fitLabelText(QLabel *label)
{
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    label->setFont(fittingFont(label->font(), label->contentsRect(), flags, label->text()));
}

} // namespace zembrik
