#include "mdiform1.h"

#include "browserlayout.h"

#include "ui/common/resources.h"
#include "ui/common/systemcolors.h"
#include "ui/common/twips.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QHideEvent>
#include <QtGui/QScreen>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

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
    // This window's own title bar stands for a maximised child's: the child draws none, and the
    // toolkit's MDI child shows its caption here, after this window's own. The toolkit alone
    // writes that title: it takes any title set from outside as this window's own caption, and
    // would put the child's after it.
    setAttribute(Qt::WA_CanHostQMdiSubWindowTitleBar);
    m_area = new QMdiArea(this);
    m_area->setBackground(systemColor(SystemColor::AppWorkspace));
    // The area follows the program's activation through the application: it deactivates its
    // active child when another program takes the focus, and activates it again when this one
    // gets it back, and a maximised child then takes its caption out of this window's title and
    // puts it back, showing this window's caption alone for a moment. The child stays active
    // in its own window instead, which is what it holds.
    qApp->removeEventFilter(m_area);
    setCentralWidget(m_area);
    // The restored size; where it first appears is the window system's choice.
    resize(twipsToPixels(QRect(QPoint(), browserlayout::containerClient), layoutDpi(this)).size());
}

MDIForm1::~MDIForm1() = default;

void MDIForm1::showMaximizedFirst()
{
    // On Wayland the toolkit draws a first frame at the window's own size before the maximised
    // size reaches it, and can hand that frame in after agreeing to the maximised size; GNOME then
    // keeps the window at the frame's size, a small window marked maximised. Drawn at the screen's
    // size from the start, no frame is smaller than the maximised window. Elsewhere the window
    // system keeps the designed restored size for un-maximising.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        resize(screen()->availableSize());
    showMaximized();
}

namespace {

// A maximised child takes its caption out of the container's title when it is hidden, and puts
// it back when shown. Hidden and shown with the container, as it is minimised and restored (the
// window system's doing, so spontaneous), it stays as it is: the title keeps the caption, which
// is what a task bar shows of a minimised container.
class ChildWindow : public QMdiSubWindow
{
protected:
    void hideEvent(QHideEvent *event) override
    {
        if (!event->spontaneous())
            QMdiSubWindow::hideEvent(event);
    }
    void showEvent(QShowEvent *event) override
    {
        if (!event->spontaneous())
            QMdiSubWindow::showEvent(event);
    }
};

} // namespace

QMdiSubWindow *MDIForm1::addChild(QWidget *child)
{
    auto *sub = new ChildWindow;
    sub->setWidget(child);
    m_area->addSubWindow(sub);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(child->windowIcon());
    sub->showMaximized();
    return sub;
}

} // namespace zembrik
