#pragma once

// Reads one of the program's pixel maps (resources/*.txt): one row of letters a line, '#'
// lines being comments.

#include <QtCore/QFile>
#include <QtCore/QStringList>

inline QStringList readPixelMap(const QString &name)
{
    QFile file(QStringLiteral(ZEMBRIK_RESOURCES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(name));
    QStringList rows;
    for (const QString &line : QString::fromLatin1(file.readAll()).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            rows << line;
    }
    return rows;
}
