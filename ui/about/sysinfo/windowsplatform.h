#pragma once

#include "launcher.h"

namespace zembrik::sysinfo {

/// The Windows registry itself: RegOpenKeyExA, RegQueryValueExA and RegCloseKey.
class WindowsRegistry : public Registry
{
public:
    RegStatus open(RegKey root, const std::string &keyName, std::uint32_t access,
                   RegKey &key) override;
    RegStatus query(RegKey key, const std::string &valueName, std::uint32_t &type,
                    unsigned char *data, std::uint32_t &size) override;
    RegStatus close(RegKey key) override;
};

/// The launcher's platform on Windows: the registry above, CreateProcessA, GetFileAttributesA
/// and MessageBoxA.
class WindowsPlatform : public Platform
{
public:
    Registry &registry() override { return m_registry; }
    bool startProgram(const std::string &path) override;
    std::string findFile(const std::string &path) override;
    void messageBox(const std::string &text, const std::string &title) override;

private:
    WindowsRegistry m_registry;
};

} // namespace zembrik::sysinfo
