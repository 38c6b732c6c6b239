#pragma once

#include <QtWidgets/QLabel>

namespace zembrik {

/// A label that stands for a link: assistive technology announces it as a link and can follow
/// it, which emits activated().
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void activated();
};

} // namespace zembrik
