#pragma once

// The processes of a program that starts others: the game, its comments browser and the web
// engine's helpers, found through /proc as they run.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>

#include <algorithm>

#include <signal.h>

inline bool running(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

/// A process and every process under it.
inline QList<qint64> family(qint64 pid)
{
    QList<qint64> found {pid};
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // pid (command) state ppid ...: the command may hold spaces, so read after it.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toLongLong() == found[i])
                found << entry.toLongLong();
        }
    }
    return found;
}

inline bool allEnded(const QList<qint64> &pids)
{
    return std::none_of(pids.cbegin(), pids.cend(), running);
}
