/*
 * Draws a straight line as a child widget: relayout() turns the twip end points into parent pixels
 * and fits the widget round them, and paintEvent() draws between them.
 */
#include "linecontrol.h"

#include "ui/common/twips.h"

#include <QtGui/QPainter>

namespace zembrik {

LineControl::LineControl(QPoint fromTwips, QPoint toTwips, int penWidth, const QColor &colour,
                         QWidget *parent)
    : QWidget(parent)
    , m_fromTwips(fromTwips)
    , m_toTwips(toTwips)
    , m_penWidth(penWidth)
    , m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::relayout(qreal logicalDpi)
{
    m_from = twipsToPixels(m_fromTwips, logicalDpi);
    m_to = twipsToPixels(m_toTwips, logicalDpi);
    // A 5-pixel pen gets 3 pixels on each side, so a level line's thickness is not clipped.
    const int margin = m_penWidth / 2 + 1;
    setGeometry(QRect(m_from, m_to).normalized().adjusted(-margin, -margin, margin, margin));
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(m_colour, m_penWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(m_from - pos(), m_to - pos());
}

} // namespace zembrik
