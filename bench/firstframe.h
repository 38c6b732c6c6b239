#pragma once

// For start-up benchmarks: ends the program right after the window's first frame is painted,
// so that timing the whole process measures start to first frame.

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

namespace zembrik {

inline void quitAfterFirstFrame(QWidget *window)
{
    class FirstFrame : public QObject
    {
    public:
        using QObject::QObject;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !m_seen) {
                m_seen = true;
                // Queued: the paint finishes and reaches the screen before the loop ends.
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        bool m_seen = false;
    };
    window->installEventFilter(new FirstFrame(window));
}

} // namespace zembrik
