#include "commandreader.h"

#include <QtCore/QMetaObject>

#include <QtCore/QtGlobal>

#include <cerrno>
#include <mutex>
#include <thread>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zembrik {

// What the reading thread shares with the reader: the reader may go first, at exit, while the
// thread still waits in a read that nothing can interrupt portably.
struct CommandReader::Link
{
    std::mutex mutex;
    CommandReader *reader = nullptr;
};

CommandReader::CommandReader(QObject *parent)
    : QObject(parent)
    , m_link(std::make_shared<Link>())
{
    m_link->reader = this;
    // Reads the descriptor itself, not through stdio: a thread waiting inside stdio holds the
    // stream's lock, and exit() takes every stream's lock to flush it (glibc 2.41 does), so the
    // program would hang at its end for as long as the game keeps its end open.
    std::thread([link = m_link] {
        QByteArray input;
        char buffer[4096];
        for (;;) {
#ifdef Q_OS_WIN
            const auto got = _read(0, buffer, sizeof buffer);
#else
            const auto got = read(0, buffer, sizeof buffer);
#endif
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            input.append(buffer, got);
            for (qsizetype end; (end = input.indexOf('\n')) >= 0;) {
                const QByteArray line = input.left(end).trimmed();
                input.remove(0, end + 1);
                const std::lock_guard lock(link->mutex);
                if (!link->reader)
                    return;
                QMetaObject::invokeMethod(
                        link->reader, [reader = link->reader, line] { emit reader->command(line); },
                        Qt::QueuedConnection);
            }
        }
        const std::lock_guard lock(link->mutex);
        if (link->reader)
            QMetaObject::invokeMethod(link->reader, &CommandReader::ended, Qt::QueuedConnection);
    }).detach();
}

CommandReader::~CommandReader()
{
    const std::lock_guard lock(m_link->mutex);
    m_link->reader = nullptr;
}

} // namespace zembrik
