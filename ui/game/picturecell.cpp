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
        m_pressedAt = event->timestamp();
    QWidget::mousePressEvent(event);
}

void PictureCell::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt pairs two clicks by time and place alone, so the second click of a double-click that
    // began on another control, such as the instructions button that hid itself at the first
    // click, arrives here as a double-click. Only a pair whose first press was ours counts; the
    // other is a single click on this cell.
    const bool firstPressWasHere = m_pressedAt
            && event->timestamp() - *m_pressedAt
                    <= ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    m_pressedAt = firstPressWasHere ? std::nullopt : std::optional(event->timestamp());
    if (firstPressWasHere)
        emit doubleClicked();
}

} // namespace zembrik
