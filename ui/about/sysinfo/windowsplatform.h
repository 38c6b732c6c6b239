#pragma once

#include "launcher.h"

namespace zembrik::sysinfo {

/// The launcher's platform on Windows: the real registry (advapi32), CreateProcessA,
/// GetFileAttributesA and MessageBoxA.
class WindowsPlatform : public Platform, private Registry
{
public:
    Registry &registry() override { return *this; }
    bool startProgram(const std::string &path) override;
    std::string findFile(const std::string &path) override;
    void messageBox(const std::string &text, const std::string &title) override;

private:
    RegStatus open(RegKey root, const std::string &keyName, std::uint32_t access,
                   RegKey &key) override;
    RegStatus query(RegKey key, const std::string &valueName, std::uint32_t &type,
                    unsigned char *data, std::uint32_t &size) override;
    RegStatus close(RegKey key) override;
};

} // namespace zembrik::sysinfo
