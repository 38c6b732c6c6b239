#pragma once

#include <QtWidgets/QPushButton>

namespace zembrik {

/// A push button whose caption wraps over several centred lines, as a tall button's should, and
/// which Enter presses while it has the focus.
class WrappingButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    /// How the caption is laid out; fitButtonText() with these fits it to the button.
    static constexpr int captionFlags = Qt::AlignCenter | Qt::TextWordWrap;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zembrik
