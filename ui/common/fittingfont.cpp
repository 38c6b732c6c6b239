/*
 * Shrinks a widget's font until its text fits the box it is drawn in. The label and button helpers
 * each work out that box, then share one search loop. Both read the widget's present geometry, so
 * it must be set first.
 */
#include "fittingfont.h"

#include <QtGui/QFontMetricsF>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

namespace zembrik {

QFont fittingFont(QFont font, const QRect &box, int flags, const QString &text)
{
    constexpr qreal smallest = 6.0;
    auto fits = [&](const QFont &f) {
        const QRectF needed = QFontMetricsF(f).boundingRect(box, flags, text);
        return needed.height() <= box.height() && needed.width() <= box.width();
    };
    // The size is tested before each step: 6.25 pt that does not fit still becomes 5.75, fitting
    // or not. A font sized in pixels reports -1 and is returned unchanged.
    while (font.pointSizeF() > smallest && !fits(font))
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

void fitLabelText(QLabel *label)
{
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // The search starts from the label's present font, so repeated calls can shrink it but never
    // enlarge it.
    label->setFont(fittingFont(label->font(), label->contentsRect(), flags, label->text()));
}

QRect buttonCaptionBox(const QPushButton *button)
{
    // The option as the button gives it to its style: the features change the frame's width.
    QStyleOptionButton option;
    // Fills in the button's rectangle, from which the style works out the contents box.
    option.initFrom(button);
    option.features = QStyleOptionButton::None;
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

void fitButtonText(QPushButton *button, int flags)
{
    button->setFont(fittingFont(button->font(), buttonCaptionBox(button), flags, button->text()));
}

} // namespace zembrik
