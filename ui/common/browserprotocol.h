#pragma once

// What the game and its comments browser, a program of its own, say to each other: one command
// a line on the browser's standard input, one answer a line on its standard output.

#include <QtCore/QByteArray>

#include <utility>

namespace zembrik::browserprotocol {

/// "show ACTIVATION": open the comments browser, or bring the open one forward. ACTIVATION is
/// what the desktop gave the click that asked for it, or nothing: on X11 a startup id ending in
/// "_TIME" and the click's server time, on Wayland an activation token.
inline constexpr char Show[] = "show";
/// "quit": the game's File > Exit; the browser's windows close too.
inline constexpr char Quit[] = "quit";
/// The browser's answer to each show, once its window is up.
inline constexpr char Shown[] = "shown";
/// The browser's exit status when it could not start and has told the person why itself.
inline constexpr int ToldThePerson = 2;

/// A command line's verb and what follows it: "show ACTIVATION" gives "show" and "ACTIVATION".
inline std::pair<QByteArray, QByteArray> splitCommand(const QByteArray &command)
{
    const qsizetype blank = command.indexOf(' ');
    if (blank < 0)
        return {command, {}};
    return {command.left(blank), command.mid(blank + 1).trimmed()};
}

} // namespace zembrik::browserprotocol
