#include "linecontrol.h"

#include "twips.h"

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
    const int margin = m_penWidth / 2 + 1;
    setGeometry(QRect(m_from, m_to).normalized().adjusted(-margin, -margin, margin, margin));
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(m_colour, m_penWidth, Qt::SolidLine, Qt::FlatCap));
    // An even width has no middle pixel: it grows down and right of the coordinate, so a line
    // one pixel below another does not cover it.
    const QPointF offset = m_penWidth % 2 == 0 ? QPointF(0.5, 0.5) : QPointF();
    painter.drawLine(QPointF(m_from - pos()) + offset, QPointF(m_to - pos()) + offset);
}

} // namespace zembrik
