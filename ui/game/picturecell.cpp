#include "picturecell.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace zembrik {

PictureCell::PictureCell(QWidget *parent)
    : QWidget(parent)
{ }

void PictureCell::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PictureCell::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return; // transparent: the white window shows through
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), m_picture);
}

void PictureCell::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace zembrik
