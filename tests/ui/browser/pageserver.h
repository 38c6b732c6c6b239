/*
 * A small HTTP server that runs on the test's own event loop. A connection passes from accept() to
 * serve(), which reads the request line, counts its target and then replies, keeps the socket in
 * m_held or aborts it. Held sockets stay open until releaseSlow() or the destructor answers them.
 * Tests build addresses with url() and compare requests() before and after a step to see whether
 * the browser really asked again.
 */
#pragma once

// Serves the browser tests' pages on 127.0.0.1: pages with titles (the site's root, two pages and
// a search page), one with in-page links, one filled with one colour, one that holds its reply
// until released, one that fails, and one with a mail link. Every request is counted by its path.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

class PageServer : public QObject
{
    Q_OBJECT
public:
    PageServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &PageServer::accept);
        // Port 0 lets the system pick a free port, so url() has to ask the server for the number.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    ~PageServer() override { releaseSlow(); }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // A path never asked for gives 0. The key is the target as sent, so a query string would count
    // apart from the bare path.
    int requests(const QString &path) const { return m_requests.value(path); }

    /// Answers the held requests for /slow.
    void releaseSlow()
    {
        // The list is emptied before the replies, so a held socket is answered once at most.
        for (const QPointer<QTcpSocket> &socket : std::exchange(m_held, {})) {
            if (socket)
                reply(socket, page(QStringLiteral("Slow page")));
        }
    }

private:
    static QByteArray page(const QString &title, const QByteArray &body = {})
    {
        return "<!DOCTYPE html><html><head><title>" + title.toUtf8() + "</title></head><body><h1>"
                + title.toUtf8() + "</h1>" + body + "</body></html>";
    }

    static void reply(QTcpSocket *socket, const QByteArray &html)
    {
        // The length counts UTF-8 bytes, not characters. With no-store, a repeated visit reaches
        // the server and its counter instead of a cache.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                      "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(html.size()) + "\r\n\r\n" + html);
        // Closes only after the pending bytes are written, unlike abort().
        socket->disconnectFromHost();
    }

    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    }

    void serve(QTcpSocket *socket)
    {
        // Until the whole request line has arrived nothing is consumed; the next readyRead tries
        // again.
        if (!socket->canReadLine())
            return;
        const QList<QByteArray> request = socket->readLine().split(' ');
        socket->readAll();
        // "GET /a HTTP/1.1" gives "/a"; a line without a second word gives an empty path, which
        // ends in abort().
        const QString path = request.size() > 1 ? QString::fromLatin1(request[1]) : QString();
        ++m_requests[path];
        if (path == QLatin1String("/"))
            reply(socket, page(QStringLiteral("Root page")));
        else if (path == QLatin1String("/a"))
            reply(socket, page(QStringLiteral("Page A")));
        else if (path == QLatin1String("/b"))
            reply(socket, page(QStringLiteral("Page B")));
        else if (path == QLatin1String("/search.html"))
            reply(socket, page(QStringLiteral("Search page")));
        else if (path == QLatin1String("/anchors"))
            reply(socket,
                  page(QStringLiteral("Anchors"),
                       "<a id=down href='#x'>down</a><div style='height:3000px'></div>"
                       "<p id=x>x</p><p id=y>y</p>"));
        else if (path == QLatin1String("/mail"))
            reply(socket,
                  page(QStringLiteral("Mail"),
                       "<a id=m href='mailto:someone@example.org?subject=Hi'>write</a>"));
        else if (path == QLatin1String("/green"))
            reply(socket,
                  page(QStringLiteral("Green"),
                       "<div style='position: fixed; inset: 0; background: rgb(0, 128, "
                       "0)'></div>"));
        else if (path == QLatin1String("/slow"))
            m_held << socket;
        else // /fail, /probe and anything else: the connection drops with no answer
            socket->abort();
    }

    QTcpServer m_server;
    QHash<QString, int> m_requests;
    // Becomes null when a browser that gave up has its socket deleted, so releaseSlow() can skip
    // it.
    QList<QPointer<QTcpSocket>> m_held;
};
