// GetKeyValue against a store that answers anything: any status, type, size and bytes, even a
// size larger than the room it was given. It must never touch memory outside its buffer, and
// must close every key it opened.
#include "ui/about/sysinfo/launcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

using namespace zembrik::sysinfo;

namespace {

class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    { }
    std::uint32_t take(int bytes)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | (m_at < m_size ? m_data[m_at++] : 0);
        return v;
    }
    const std::uint8_t *rest() const { return m_data + m_at; }
    std::size_t left() const { return m_size - m_at; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

class AnythingRegistry : public Registry
{
public:
    explicit AnythingRegistry(Input &input)
        : m_in(input)
    { }
    int openKeys = 0;

    RegStatus open(RegKey, const std::string &, std::uint32_t, RegKey &key) override
    {
        const RegStatus status = static_cast<RegStatus>(m_in.take(1) % 3 == 0 ? 0 : m_in.take(2));
        if (status == ErrorSuccess) {
            key = 7;
            ++openKeys;
        }
        return status;
    }
    RegStatus query(RegKey, const std::string &, std::uint32_t &type, unsigned char *data,
                    std::uint32_t &size) override
    {
        const RegStatus status = static_cast<RegStatus>(m_in.take(1) % 4 == 0 ? m_in.take(2) : 0);
        type = m_in.take(1) % 6;
        const std::uint32_t claimed = m_in.take(2); // may exceed the room given
        const std::size_t bytes = std::min({m_in.left(), std::size_t(size), std::size_t(claimed)});
        std::memcpy(data, m_in.rest(), bytes);
        size = claimed;
        return status;
    }
    RegStatus close(RegKey) override
    {
        --openKeys;
        return ErrorSuccess;
    }

private:
    Input &m_in;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input input(data, size);
    AnythingRegistry registry(input);
    std::string keyVal;
    try {
        const bool read = GetKeyValue(registry, HkeyLocalMachine, ToolKey, ToolValue, keyVal);
        if (read && keyVal.size() > ValueBufferSize)
            std::abort();
        if (!read && !keyVal.empty())
            std::abort();
    } catch (const std::invalid_argument &) {
        // a value with no data
    }
    if (registry.openKeys != 0)
        std::abort();
    return 0;
}
