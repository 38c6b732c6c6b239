#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace zembrik {

/// A straight line drawn over whatever lies beneath it; it takes no mouse input.
class LineControl : public QWidget
{
    Q_OBJECT
public:
    /// End points in twips of the parent's client area; the width in pixels.
    LineControl(QPoint fromTwips, QPoint toTwips, int penWidth, const QColor &colour,
                QWidget *parent);

    /// Places the line for the parent's logical DPI.
    void relayout(qreal logicalDpi);

    /// The end points, in the parent's pixels.
    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_fromTwips;
    QPoint m_toTwips;
    QPoint m_from;
    QPoint m_to;
    int m_penWidth;
    QColor m_colour;
};

} // namespace zembrik
