#pragma once

#include <QtGui/QFont>

class QLabel;
class QPushButton;

namespace zembrik {

/// The font, stepped down in size until text laid out with these flags fits the box.
/// The windows are laid out for an 8 pt font; desktop fonts are often larger, and a caption
/// cut off is worse than a smaller one.
QFont fittingFont(QFont font, const QRect &box, int flags, const QString &text);

/// Gives the label a fitting font for its text, box, alignment and wrapping.
void fitLabelText(QLabel *label);

/// The flags a push button's caption is laid out with: one centred line, its access key
/// underlined.
inline constexpr int buttonCaptionFlags = Qt::AlignCenter | Qt::TextShowMnemonic;

/// The box the button's style lays its caption in.
QRect buttonCaptionBox(const QPushButton *button);

/// Gives the push button a fitting font for its caption in its style's caption box; flags are
/// those its caption is drawn with.
void fitButtonText(QPushButton *button, int flags = buttonCaptionFlags);

} // namespace zembrik
