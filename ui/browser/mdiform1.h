#pragma once

#include <QtWidgets/QMainWindow>

class QMdiArea;
class QMdiSubWindow;

namespace zembrik {

/// The container of the comments browser: a multiple-document window with no behaviour of its
/// own. While its child is maximised, the child's caption shows in its title bar.
class MDIForm1 : public QMainWindow
{
    Q_OBJECT
public:
    MDIForm1();
    ~MDIForm1() override;

    QMdiArea *area() const { return m_area; }
    /// Adds the window as a maximised child and shows it.
    QMdiSubWindow *addChild(QWidget *child);
    /// Shows the window for the first time, maximised.
    void showMaximizedFirst();

private:
    QMdiArea *m_area = nullptr;
};

} // namespace zembrik
