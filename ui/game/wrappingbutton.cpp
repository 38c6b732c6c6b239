#include "wrappingbutton.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>

namespace zembrik {

void WrappingButton::keyPressEvent(QKeyEvent *event)
{
    // A focused push button answers Enter as well as Space, also outside a dialog.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear(); // the style draws the frame and focus; the wrapped caption is ours
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(contents, captionFlags, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
}

} // namespace zembrik
