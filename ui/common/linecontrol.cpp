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
    // An even width has no middle pixel: a level line grows down from its coordinate and an
    // upright one to the right, so a line one pixel below another does not cover it. The shift
    // is across the line only; along it the line starts and ends at its own points. A slanting
    // line has no such side and lies evenly on its coordinates.
    QPointF across;
    if (m_penWidth % 2 == 0) {
        if (m_from.y() == m_to.y())
            across = QPointF(0, 0.5);
        else if (m_from.x() == m_to.x())
            across = QPointF(0.5, 0);
    }
    painter.drawLine(QPointF(m_from - pos()) + across, QPointF(m_to - pos()) + across);
}

} // namespace zembrik
