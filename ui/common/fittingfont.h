#pragma once

#include <QtGui/QFont>

class QLabel;

namespace zembrik {

/// The font, stepped down in size until text laid out with these flags fits the box.
/// The windows are laid out for an 8 pt font; desktop fonts are often larger, and a caption
/// cut off is worse than a smaller one.
QFont fittingFont(QFont font, const QRect &box, int flags, const QString &text);

/// Gives the label a fitting font for its text, box, alignment and wrapping.
void fitLabelText(QLabel *label);

} // namespace zembrik
