#include "wrappingbutton.h"

#include <QtGui/QFontMetricsF>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>

namespace zembrik {

namespace {

constexpr int wrapFlags = Qt::AlignCenter | Qt::TextWordWrap;

// Desktop UI fonts are often larger than the 8 pt the button was designed for; rather than
// clip its caption, step the size down until the wrapped caption fits.
QFont fittingFont(QFont font, const QRect &box, const QString &text)
{
    constexpr qreal smallest = 6.0;
    while (font.pointSizeF() > smallest
           && QFontMetricsF(font).boundingRect(box, wrapFlags, text).height() > box.height())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

} // namespace

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear(); // the style draws the frame and focus; the wrapped caption is ours
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.setFont(fittingFont(font(), contents, caption));
    painter.drawItemText(contents, wrapFlags, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
}

} // namespace zembrik
