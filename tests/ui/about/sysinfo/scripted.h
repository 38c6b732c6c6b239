/*
 * Lets a test fill maps of keys, values and files, run the launcher code against them and compare
 * what was recorded. ScriptedPlatform holds one ScriptedRegistry and hands it out by reference, so
 * the test and the code under test work on the same object. A key has to be opened before it is
 * queried: open gives out a handle, query finds values through it, and close takes it back.
 * Handles point into the keys map, so a key must not be erased while it is open.
 */
#pragma once

// A registry and platform that answer from a script and record every call.

#include "ui/about/sysinfo/launcher.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zembrik::sysinfo::test {

struct ScriptedValue
{
    std::uint32_t type = RegSz;
    std::vector<unsigned char> bytes;
};

// The ending zero counts as data: text("abc") holds 4 bytes, text("abc", false) holds 3.
inline ScriptedValue text(const std::string &s, bool withZero = true)
{
    ScriptedValue v {RegSz, {s.begin(), s.end()}};
    if (withZero)
        v.bytes.push_back(0);
    return v;
}

struct ScriptedKey
{
    RegStatus openStatus = ErrorSuccess;
    std::map<std::string, ScriptedValue> values;
};

class ScriptedRegistry : public Registry
{
public:
    std::map<std::string, ScriptedKey> keys;
    std::vector<std::string> calls;
    std::vector<std::uint32_t> accessAsked;
    int openKeys = 0;
    // Only ever goes from true to false, so one bad query among many still shows at the end.
    bool everyQueryHadAZeroedBufferOf1024 = true;

    RegStatus open(RegKey root, const std::string &keyName, std::uint32_t access,
                   RegKey &key) override
    {
        calls.push_back("open " + keyName);
        accessAsked.push_back(access);
        const auto it = keys.find(keyName);
        // A wrong root looks the same to the caller as an unknown key. The call is already
        // recorded by now, so refused opens appear in calls too.
        if (root != HkeyLocalMachine || it == keys.end())
            return ErrorFileNotFound;
        if (it->second.openStatus != ErrorSuccess)
            return it->second.openStatus;
        // Handles start at 101 and are not reused. Map entries keep their address when others are
        // added, so the pointer stays good.
        m_handles[++m_lastHandle] = &it->second;
        key = m_lastHandle;
        ++openKeys;
        return ErrorSuccess;
    }

    RegStatus query(RegKey key, const std::string &valueName, std::uint32_t &type,
                    unsigned char *data, std::uint32_t &size) override
    {
        calls.push_back("query " + valueName);
        // Has to come before the copy below, which overwrites both the buffer and size.
        if (size != 1024 || std::any_of(data, data + size, [](unsigned char c) { return c; }))
            everyQueryHadAZeroedBufferOf1024 = false;
        // Throws std::out_of_range for a handle that is not open.
        const auto &values = m_handles.at(key)->values;
        const auto it = values.find(valueName);
        if (it == values.end())
            return ErrorFileNotFound;
        const auto &bytes = it->second.bytes;
        // Nothing is copied here and type is left alone; only the needed size is reported, such as
        // 1025 for a 1024-byte buffer.
        if (bytes.size() > size) {
            size = static_cast<std::uint32_t>(bytes.size());
            return ErrorMoreData;
        }
        // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
        // The query then succeeds with size 0.
        if (!bytes.empty())
            std::memcpy(data, bytes.data(), bytes.size());
        size = static_cast<std::uint32_t>(bytes.size());
        type = it->second.type;
        return ErrorSuccess;
    }

    RegStatus close(RegKey key) override
    {
        calls.push_back("close");
        if (m_handles.erase(key) != 1)
            throw std::logic_error("closed a key that was not open");
        --openKeys;
        return ErrorSuccess;
    }

private:
    std::map<RegKey, ScriptedKey *> m_handles;
    RegKey m_lastHandle = 100;
};

enum class FileAnswer { Found, Hidden, System, Missing, Throws };

class ScriptedPlatform : public Platform
{
public:
    ScriptedRegistry reg;
    std::map<std::string, FileAnswer> files;
    bool startSucceeds = true;
    std::vector<std::string> started;
    std::vector<std::string> looked;
    std::vector<std::pair<std::string, std::string>> messages;

    Registry &registry() override { return reg; }

    bool startProgram(const std::string &path) override
    {
        started.push_back(path);
        // An empty path fails even when starts are set to succeed, yet it is still listed in
        // started.
        return startSucceeds && !path.empty();
    }

    std::string findFile(const std::string &path) override
    {
        looked.push_back(path);
        const auto it = files.find(path);
        switch (it == files.end() ? FileAnswer::Missing : it->second) {
        case FileAnswer::Found:
            return "MSINFO32.EXE";
        case FileAnswer::Throws:
            throw std::runtime_error("bad file name");
        default:
            return {}; // hidden and system files count as not found
        }
    }

    void messageBox(const std::string &text, const std::string &title) override
    {
        messages.emplace_back(text, title);
    }
};

} // namespace zembrik::sysinfo::test
