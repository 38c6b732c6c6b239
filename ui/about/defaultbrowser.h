#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace zembrik {

/// The comments page in the person's default web browser, through the desktop's own handler
/// for the address. A web address is handed on as it is. The built-in page, which no other
/// browser knows by its address, is written first to a file in a folder of the person's own
/// that only they may read, and that file is opened.
class DefaultBrowser
{
public:
    /// address: the comments page; pageFolder: where the built-in page is written.
    DefaultBrowser(QString address, QString pageFolder);

    /// The address the desktop is asked to open: the page itself, or its file.
    QUrl target() const;
    /// Writes the built-in page where needed, and asks the desktop to open it. False when the
    /// page could not be written or no handler took it.
    bool open() const;

private:
    bool isBuiltIn() const;
    bool writePage() const;

    QString m_address;
    QString m_pageFolder;
};

} // namespace zembrik
