#include "launcher.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace zembrik::sysinfo {

namespace {

class OpenKey
{
public:
    OpenKey(Registry &registry, RegKey key)
        : m_registry(registry)
        , m_key(key)
    { }
    ~OpenKey() { m_registry.close(m_key); }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

private:
    Registry &m_registry;
    RegKey m_key;
};

} // namespace

bool GetKeyValue(Registry &registry, const RegKey &KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal)
{
    RegKey key = 0;
    // Read access only: asking for more (set value, create subkey) is refused to standard users.
    if (registry.open(KeyRoot, KeyName, KeyRead, key) != ErrorSuccess) {
        KeyVal.clear();
        return false;
    }
    const OpenKey closer(registry, key); // closed on every way out, a throw included

    std::array<unsigned char, ValueBufferSize> buffer {};
    std::uint32_t size = ValueBufferSize;
    std::uint32_t type = RegNone;
    // A store that claims more bytes than it was given room for is not believed.
    if (registry.query(key, SubKeyRef, type, buffer.data(), size) != ErrorSuccess
        || size > buffer.size()) {
        KeyVal.clear();
        return false;
    }
    if (size == 0)
        throw std::invalid_argument("registry value has no data");

    const std::size_t kept = buffer[size - 1] == 0 ? size - 1 : size;
    if (type == RegSz) {
        KeyVal.assign(reinterpret_cast<const char *>(buffer.data()), kept);
    } else if (type == RegDword) {
        std::uint32_t number = 0;
        for (std::size_t i = std::min<std::size_t>(size, 4); i-- > 0;)
            number = number << 8 | buffer[i];
        KeyVal = std::to_string(number);
    }
    return true;
}

void StartSysInfo(Platform &platform, const std::string &title)
{
    try {
        Registry &registry = platform.registry();
        std::string path;
        if (GetKeyValue(registry, HkeyLocalMachine, ToolKey, ToolValue, path)) {
            if (platform.startProgram(path))
                return;
        } else if (GetKeyValue(registry, HkeyLocalMachine, FolderKey, FolderValue, path)) {
            // Plain concatenation: a folder ending in a backslash gives two in a row.
            const std::string tool = path + ToolFileName;
            if (!platform.findFile(tool).empty() && platform.startProgram(tool))
                return;
        }
    } catch (...) {
        // Every error, the platform's included, ends in the one message below.
    }
    platform.messageBox(UnavailableMessage, title);
}

} // namespace zembrik::sysinfo
