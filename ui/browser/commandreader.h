#pragma once

#include <QtCore/QObject>

#include <memory>

namespace zembrik {

/// Reads the game's commands, one a line, from standard input, and hands each to the event
/// loop. The game may end at any time, killed even; at the end of the input the browser simply
/// hears nothing more and stays open.
class CommandReader : public QObject
{
    Q_OBJECT
public:
    explicit CommandReader(QObject *parent = nullptr);
    ~CommandReader() override;

signals:
    void command(const QByteArray &line);
    /// The input has ended: the game has closed its end, or is gone.
    void ended();

private:
    struct Link;
    std::shared_ptr<Link> m_link;
};

} // namespace zembrik
