#pragma once

#include "launcher.h"

#include <array>
#include <memory>

namespace zembrik::sysinfo {

/// Desktops without the Windows registry: well-known system-information tools, tried in this
/// order, the first found on PATH being the one started. KDE's Info Center, HardInfo 2, the
/// older HardInfo, then GNOME System Monitor (whose System tab describes the machine).
inline constexpr std::array<const char *, 4> desktopTools
        = {"kinfocenter", "hardinfo2", "hardinfo", "gnome-system-monitor"};

/// Answers the tool's key ("...\Shared Tools\MSINFO", value "PATH") with the full path of the
/// first listed tool on PATH, as REG_SZ text with its terminating zero; no other key exists.
class DesktopToolStore : public Registry
{
public:
    RegStatus open(RegKey root, const std::string &keyName, std::uint32_t access,
                   RegKey &key) override;
    RegStatus query(RegKey key, const std::string &valueName, std::uint32_t &type,
                    unsigned char *data, std::uint32_t &size) override;
    RegStatus close(RegKey key) override;

private:
    std::string m_toolPath;
};

/// The launcher's platform on Linux and other desktops: the store above, programs started
/// without a shell or arguments, and a Qt message box.
class DesktopPlatform : public Platform
{
public:
    Registry &registry() override { return m_store; }
    bool startProgram(const std::string &path) override;
    std::string findFile(const std::string &path) override;
    void messageBox(const std::string &text, const std::string &title) override;

private:
    DesktopToolStore m_store;
};

/// The platform of the system the program runs on.
std::unique_ptr<Platform> makeSystemPlatform();

} // namespace zembrik::sysinfo
