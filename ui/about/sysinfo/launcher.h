#pragma once

#include "registry.h"

#include <string>

namespace zembrik::sysinfo {

/// What starting the system-information tool needs of the operating system. Any operation may
/// also throw; the launcher turns that into its one failure message.
class Platform
{
public:
    virtual ~Platform() = default;

    virtual Registry &registry() = 0;
    /// Starts the program at this full path in a normal window with the focus, without waiting,
    /// and without passing the path through a command-line parser. False if it did not start.
    virtual bool startProgram(const std::string &path) = 0;
    /// The file's name if an ordinary file (not a folder, not hidden, not a system file) exists
    /// at this full path, otherwise the empty text.
    virtual std::string findFile(const std::string &path) = 0;
    /// Shows text with an OK button and no icon, and returns when it is closed.
    virtual void messageBox(const std::string &text, const std::string &title) = 0;

protected:
    Platform() = default;
    Platform(const Platform &) = default;
    Platform &operator=(const Platform &) = default;
};

inline constexpr char ToolKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr char ToolValue[] = "PATH";
inline constexpr char FolderKey[] = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr char FolderValue[] = "MSINFO";
inline constexpr char ToolFileName[] = "\\MSINFO32.EXE";
inline constexpr char UnavailableMessage[] = "System Information Is Unavailable At This Time";
inline constexpr std::size_t ValueBufferSize = 1024;

/// Reads one registry value as text into KeyVal; true when the key opened and the value was read.
///
/// The key is opened read-only and closed again on every path. A REG_SZ value loses one
/// terminating zero, if its last byte is one. A REG_DWORD value becomes the decimal digits of its
/// number (little-endian, as stored), e.g. "258" for 0x102. Values of other types leave KeyVal
/// as it was. A failure empties KeyVal and returns false. A value with no data at all throws
/// std::invalid_argument, as its end marker cannot be looked at.
bool GetKeyValue(Registry &registry, const RegKey &KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal);

/// Starts the system-information tool named by the registry: first the tool's path, else the
/// shared-tools folder holding MSINFO32.EXE. Every failure, thrown ones included, ends in one
/// message box; the function returns after the tool started or the box was closed.
void StartSysInfo(Platform &platform, const std::string &title);

} // namespace zembrik::sysinfo
