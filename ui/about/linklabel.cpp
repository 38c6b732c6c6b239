/*
 * Registers, with the first LinkLabel built, a factory through which Qt obtains an accessible
 * interface that reports the link role and turns a press action into activated().
 */
#include "linklabel.h"

#include <QtWidgets/QAccessibleWidget>

namespace zembrik {

namespace {

class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkLabel *label)
        : QAccessibleWidget(label, QAccessible::Link)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            emit static_cast<LinkLabel *>(widget())->activated();
    }
};

QAccessibleInterface *linkAccessible(const QString &className, QObject *object)
{
    // The match on the namespace-qualified class name makes the cast valid; null for other names
    // lets Qt try its remaining factories.
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()))
        return new LinkAccessible(static_cast<LinkLabel *>(object));
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    // The static's initialiser runs once, so later labels don't install the factory again.
    static const bool installed = (QAccessible::installFactory(linkAccessible), true);
    Q_UNUSED(installed);
    setText(text);
}

} // namespace zembrik
