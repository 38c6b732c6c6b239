#include "picturecell.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QStyleHints>
#include <QtWidgets/QAccessibleWidget>

namespace zembrik {

namespace {

// To assistive technology a cell is a picture with its name ("b2, your piece"), not an anonymous
// filler.
QAccessibleInterface *cellAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(PictureCell::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

PictureCell::PictureCell(QWidget *parent)
    : QWidget(parent)
{
    static const bool installed = (QAccessible::installFactory(cellAccessible), true);
    Q_UNUSED(installed);
}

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

void PictureCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        click(*event);
    QWidget::mousePressEvent(event);
}

void PictureCell::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        click(*event);
}

void PictureCell::click(const QMouseEvent &event)
{
    // Qt pairs two clicks by time and place alone, whatever widget they land on. The second click
    // of a double-click on the instructions button, which hides itself at the first, would reach
    // this cell as a double-click; and a double-click here that follows a single click on the
    // button would be split, its first click taken as the button's partner. So the cell pairs
    // its own clicks, by Qt's interval and distance, and a double-click is two clicks here.
    const QStyleHints *hints = QGuiApplication::styleHints();
    const QPoint position = event.position().toPoint();
    const bool closesPair = m_openClick
            && event.timestamp() - m_openClick->timestamp
                    <= quint64(hints->mouseDoubleClickInterval())
            && (position - m_openClick->position).manhattanLength()
                    <= hints->mouseDoubleClickDistance();
    if (closesPair) {
        m_openClick.reset();
        emit doubleClicked();
    } else {
        m_openClick = OpenClick {event.timestamp(), position};
    }
}

} // namespace zembrik
