#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <optional>

namespace zembrik {

/// A square of the board: shows its picture stretched over the whole box, pixel for pixel
/// (nearest neighbour, so the pixel art stays sharp), and unchanged when disabled.
class PictureCell : public QWidget
{
    Q_OBJECT
public:
    explicit PictureCell(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void click(const QMouseEvent &event);

    struct OpenClick
    {
        quint64 timestamp;
        QPoint position;
    };
    QImage m_picture;
    std::optional<OpenClick> m_openClick; // a left click here that may begin a double-click
};

} // namespace zembrik
