#include "defaultbrowser.h"

#include "ui/common/appinfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QDesktopServices>

#include <utility>

namespace zembrik {

namespace {
// The built-in page (ui/browser/comments.html.in), carried in the program.
const QString pageResource = QStringLiteral(":/comments.html");
const QString pageFileName = QStringLiteral("comments.html");
} // namespace

DefaultBrowser::DefaultBrowser(QString address, QString pageFolder)
    : m_address(std::move(address))
    , m_pageFolder(std::move(pageFolder))
{ }

bool DefaultBrowser::isBuiltIn() const
{
    return QUrl(m_address).scheme() == QLatin1String(BuiltInPageScheme);
}

QUrl DefaultBrowser::target() const
{
    if (isBuiltIn())
        return QUrl::fromLocalFile(QDir(m_pageFolder).filePath(pageFileName));
    return QUrl(m_address);
}

bool DefaultBrowser::writePage() const
{
    QFile page(pageResource);
    if (m_pageFolder.isEmpty() || !page.open(QIODevice::ReadOnly) || !QDir().mkpath(m_pageFolder))
        return false;
    // Made afresh each time, readable by the person alone: a file left from before, with
    // whatever rights it has by now, is not written into.
    const QString path = target().toLocalFile();
    QFile::remove(path);
    QFile file(path);
    const QByteArray text = page.readAll();
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && file.write(text) == text.size() && file.flush();
}

bool DefaultBrowser::open() const
{
    if (isBuiltIn() && !writePage())
        return false;
    return QDesktopServices::openUrl(target());
}

} // namespace zembrik
