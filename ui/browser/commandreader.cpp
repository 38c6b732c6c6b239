#include "commandreader.h"

#include <QtCore/QMetaObject>

#include <cstdio>
#include <mutex>
#include <thread>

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
    std::thread([link = m_link] {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, stdin)) {
            const QByteArray line = QByteArray(buffer).trimmed();
            const std::lock_guard lock(link->mutex);
            if (!link->reader)
                return;
            QMetaObject::invokeMethod(
                    link->reader, [reader = link->reader, line] { emit reader->command(line); },
                    Qt::QueuedConnection);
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
