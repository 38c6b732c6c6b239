#include "mdiform1.h"

#include "browserlayout.h"

#include "ui/common/resources.h"
#include "ui/common/systemcolors.h"
#include "ui/common/twips.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <utility>

namespace zembrik {

namespace {
const QString containerCaption = QStringLiteral("Zembrik Comments");
}

MDIForm1::MDIForm1()
{
    setObjectName(QStringLiteral("MDIForm1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(containerCaption);
    setWindowIcon(programIcon());
    // This window's own title bar stands for a maximised child's: the child draws none, and
    // its caption shows here (updateCaption). It is the switch the toolkit's MDI child reads.
    setAttribute(Qt::WA_CanHostQMdiSubWindowTitleBar);
    m_area = new QMdiArea(this);
    m_area->setBackground(systemColor(SystemColor::AppWorkspace));
    setCentralWidget(m_area);
    // The restored size; where it first appears is the window system's choice.
    resize(twipsToPixels(QRect(QPoint(), browserlayout::containerClient), layoutDpi(this)).size());
}

MDIForm1::~MDIForm1()
{
    // The children go first, while this window is still whole: closing them updates the caption.
    delete std::exchange(m_area, nullptr);
}

QMdiSubWindow *MDIForm1::addChild(QWidget *child)
{
    QMdiSubWindow *sub = m_area->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(child->windowIcon());
    connect(child, &QWidget::windowTitleChanged, this, &MDIForm1::updateCaption);
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &MDIForm1::updateCaption);
    connect(sub, &QObject::destroyed, this, &MDIForm1::updateCaption, Qt::QueuedConnection);
    sub->showMaximized();
    updateCaption();
    return sub;
}

void MDIForm1::updateCaption()
{
    if (!m_area)
        return;
    const QMdiSubWindow *sub = m_area->activeSubWindow();
    if (!sub && !m_area->subWindowList().isEmpty())
        sub = m_area->subWindowList().constFirst();
    if (sub && sub->isMaximized() && sub->widget())
        setWindowTitle(
                QStringLiteral("%1 - [%2]").arg(containerCaption, sub->widget()->windowTitle()));
    else
        setWindowTitle(containerCaption);
}

} // namespace zembrik
