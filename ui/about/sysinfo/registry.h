#pragma once

#include <cstdint>
#include <string>

namespace zembrik::sysinfo {

/// A registry key handle, as wide as the platform's.
using RegKey = std::uintptr_t;
/// A status as the registry functions return it: 0 is success, anything else a Windows error.
using RegStatus = long;

inline constexpr RegKey HkeyLocalMachine = 0x80000002;

inline constexpr RegStatus ErrorSuccess = 0;
inline constexpr RegStatus ErrorFileNotFound = 2;
inline constexpr RegStatus ErrorAccessDenied = 5;
inline constexpr RegStatus ErrorMoreData = 234;

/// Value types.
inline constexpr std::uint32_t RegNone = 0;
inline constexpr std::uint32_t RegSz = 1;
inline constexpr std::uint32_t RegBinary = 3;
inline constexpr std::uint32_t RegDword = 4;

/// Read access: KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | READ_CONTROL.
inline constexpr std::uint32_t KeyRead = 0x20019;

/// The three registry operations the launcher needs, with the meaning of RegOpenKeyExA,
/// RegQueryValueExA and RegCloseKey.
class Registry
{
public:
    virtual ~Registry() = default;

    /// Opens keyName below root with the access asked for; on success sets key.
    virtual RegStatus open(RegKey root, const std::string &keyName, std::uint32_t access,
                           RegKey &key)
            = 0;
    /// Reads a value into data. size holds the capacity in bytes on entry and the number of
    /// bytes stored on return; data that does not fit gives ErrorMoreData.
    virtual RegStatus query(RegKey key, const std::string &valueName, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &size)
            = 0;
    virtual RegStatus close(RegKey key) = 0;

protected:
    Registry() = default;
    Registry(const Registry &) = default;
    Registry &operator=(const Registry &) = default;
};

} // namespace zembrik::sysinfo
