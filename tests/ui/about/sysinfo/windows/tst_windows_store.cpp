// The launcher over Windows' own registry, file system and process start, as Wine provides
// them. Values are written with exact bytes under the real keys in HKEY_LOCAL_MACHINE.
#include "ui/about/sysinfo/windowsplatform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace zembrik::sysinfo;

namespace {

using Bytes = std::vector<unsigned char>;

// Keeps the ending zero a visible part of the data, since the registry stores exactly the bytes it
// is handed. With the default, 1023 characters become 1024 bytes; with withZero false the value is
// stored unterminated.
Bytes text(const std::string &s, bool withZero = true)
{
    Bytes b(s.begin(), s.end());
    if (withZero)
        b.push_back(0);
    return b;
}

// Creates the key or opens it if it is there, then replaces the value. A failed ASSERT leaves only
// this helper: the test is marked failed but runs on.
void setValue(const char *key, const char *name, DWORD type, const Bytes &data)
{
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    // Empty data is written as a null pointer with size 0, which makes a value that exists but
    // holds no bytes. That differs from a missing value, and a test below depends on it.
    ASSERT_EQ(RegSetValueExA(handle, name, 0, type, data.empty() ? nullptr : data.data(),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

void clearKeys()
{
    // The results are ignored because a key that was never made is an ordinary case here.
    // RegDeleteKeyA takes the key's values with it, but fails on a key that has subkeys.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, ToolKey);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, FolderKey);
}

std::string directoryOfThisProgram()
{
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    // Cuts before the last backslash, so C:\t\a.exe gives C:\t and the caller must add the
    // separator.
    return path.substr(0, path.find_last_of('\\'));
}

// Puts a copy of the marker program at path, with no marker left from before.
void placeTool(const std::string &path)
{
    const std::string folder = path.substr(0, path.find_last_of('\\'));
    // Makes only the last folder of the path; failure is ignored since the folder usually exists
    // from an earlier row.
    CreateDirectoryA(folder.c_str(), nullptr);
    // CopyFileA cannot overwrite a file that is hidden or read-only, and the rows of the try 2
    // test leave the tool hidden or marked as system.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(
            CopyFileA((directoryOfThisProgram() + "\\zt_marker.exe").c_str(), path.c_str(), FALSE));
    DeleteFileA((path + ".ran").c_str());
}

bool exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The tool runs as a process of its own, so its marker appears some time after the start. Polls
// every 50 ms and gives up with false after 30 seconds.
bool waitFor(const std::string &path)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        if (exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Every registry call recorded on its way to the real registry.
class RecordingRegistry : public Registry
{
public:
    explicit RecordingRegistry(Registry &real)
        : m_real(real)
    { }
    std::vector<std::uint32_t> accessAsked;
    // Has one entry for each entry of accessAsked, in the same order, failed opens included.
    std::vector<RegStatus> openAnswers;
    // Successful opens less closes: 0 after a call means that each key it opened was closed again.
    int openKeys = 0;

    RegStatus open(RegKey root, const std::string &name, std::uint32_t access, RegKey &key) override
    {
        accessAsked.push_back(access);
        const RegStatus status = m_real.open(root, name, access, key);
        openAnswers.push_back(status);
        openKeys += status == ErrorSuccess;
        return status;
    }
    RegStatus query(RegKey key, const std::string &name, std::uint32_t &type, unsigned char *data,
                    std::uint32_t &size) override
    {
        return m_real.query(key, name, type, data, size);
    }
    RegStatus close(RegKey key) override
    {
        --openKeys;
        return m_real.close(key);
    }

private:
    Registry &m_real;
};

// The real platform, with its registry calls recorded and the message box observed instead
// of shown.
class ObservedPlatform : public WindowsPlatform
{
public:
    // The qualified call gets the real registry. An unqualified one would reach the override below
    // and bind the recorder to itself, sending each call round in a circle.
    RecordingRegistry recorded {WindowsPlatform::registry()};
    std::vector<std::string> messages;

    Registry &registry() override { return recorded; }
    void messageBox(const std::string &text, const std::string &) override
    {
        messages.push_back(text);
    }
};

// Clearing before each test as well as after it keeps values left by an interrupted run out of the
// next one. gtest builds a new fixture for each test, so the recordings start empty.
class WindowsStore : public ::testing::Test
{
protected:
    void SetUp() override { clearKeys(); }
    void TearDown() override { clearKeys(); }
    ObservedPlatform platform;
};

} // namespace

TEST_F(WindowsStore, ReadsValuesAsStoredInTheRegistry)
{
    struct Case
    {
        const char *name;
        DWORD type;
        Bytes data;
        bool result;
        std::string keyVal;
    };
    // The first two rows sit on either side of the size limit: 1023 characters and the zero make
    // 1024 bytes and are read, one character more is refused. The dword's bytes are little-endian:
    // 02 01 00 00 is 0x0102, or 258.
    const Case cases[] = {
            {"1024 bytes with the zero", REG_SZ, text(std::string(1023, 'x')), true,
             std::string(1023, 'x')},
            {"1025 bytes", REG_SZ, text(std::string(1024, 'x')), false, ""},
            {"text without its zero", REG_SZ, text("C:\\Tools\\tool.exe", false), true,
             "C:\\Tools\\tool.exe"},
            {"a dword", REG_DWORD, {0x02, 0x01, 0, 0}, true, "258"},
            {"binary leaves KeyVal as it was", REG_BINARY, {1, 2, 3}, true, "before"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setValue(ToolKey, ToolValue, c.type, c.data);
        // A starting text that no row stores tells apart a result that was cleared, as for 1025
        // bytes, from one that was left alone, as for binary data.
        std::string keyVal = "before";
        EXPECT_EQ(GetKeyValue(platform.registry(), HkeyLocalMachine, ToolKey, ToolValue, keyVal),
                  c.result);
        EXPECT_EQ(keyVal, c.keyVal);
        // Checked for the refused value too: the key must be closed on the failing path as well.
        EXPECT_EQ(platform.recorded.openKeys, 0);
    }
}

TEST_F(WindowsStore, AnEmptyValueEndsInTheMessageWithoutTry2)
{
    setValue(ToolKey, ToolValue, REG_SZ, {});
    // Gives try 2 a value to find, so that its absence is not the reason why only one key is
    // opened.
    setValue(FolderKey, FolderValue, REG_SZ, text("C:\\windows"));
    StartSysInfo(platform, "Zembrik");
    EXPECT_EQ(platform.messages, std::vector<std::string> {UnavailableMessage});
    EXPECT_EQ(platform.recorded.accessAsked.size(), 1u); // try 2 was not asked
    EXPECT_EQ(platform.recorded.openKeys, 0);
}

TEST_F(WindowsStore, KeysAreOpenedReadOnly)
{
    setValue(ToolKey, ToolValue, REG_SZ, text("x"));
    std::string keyVal;
    ASSERT_TRUE(GetKeyValue(platform.registry(), HkeyLocalMachine, ToolKey, ToolValue, keyVal));
    EXPECT_EQ(platform.recorded.accessAsked, std::vector<std::uint32_t> {KEY_READ});
    EXPECT_EQ(platform.recorded.openAnswers, std::vector<RegStatus> {ERROR_SUCCESS});

    // What that access grants, by Wine's answer: reading, and no writing.
    HKEY key = nullptr;
    // Opened past the recorder, so openKeys does not count this handle and the test closes it
    // itself.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ToolKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    const BYTE data[] = {'y', 0};
    EXPECT_EQ(RegSetValueExA(key, "PROBE", 0, REG_SZ, data, sizeof data), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
}

TEST_F(WindowsStore, Try1StartsExactlyTheToolItNames)
{
    // A folder with a blank: parsed as a bare command line, C:\zt.exe would run instead.
    const std::string tool = "C:\\zt dir\\tool.exe", decoy = "C:\\zt.exe";
    placeTool(tool);
    placeTool(decoy);
    setValue(ToolKey, ToolValue, REG_SZ, text(tool));
    StartSysInfo(platform, "Zembrik");
    EXPECT_TRUE(waitFor(tool + ".ran"));
    // Checked after the wait, when a started program has had time to leave its marker; right after
    // the start, a missing marker would prove nothing.
    EXPECT_FALSE(exists(decoy + ".ran"));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(WindowsStore, Try2FindsTheToolInItsFolder)
{
    struct Case
    {
        const char *name;
        std::string folder;
        DWORD attributes;
        bool starts;
    };
    const Case cases[] = {
            {"an ordinary file", "C:\\zt tools", FILE_ATTRIBUTE_NORMAL, true},
            {"a trailing backslash", "C:\\zt tools\\", FILE_ATTRIBUTE_NORMAL, true},
            {"a hidden file", "C:\\zt tools", FILE_ATTRIBUTE_HIDDEN, false},
            {"a system file", "C:\\zt tools", FILE_ATTRIBUTE_SYSTEM, false},
    };
    const std::string tool = "C:\\zt tools\\MSINFO32.EXE";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and openKeys add up over a platform's life, so each row gets its own.
        ObservedPlatform fresh;
        // Must come before the attributes are set, because it resets them to normal. It also
        // deletes the marker of the row before, which would otherwise make a tool that was not
        // started look started.
        placeTool(tool);
        ASSERT_TRUE(SetFileAttributesA(tool.c_str(), c.attributes));
        // The tool's own key stays unset throughout, so try 1 finds nothing and the folder
        // decides.
        setValue(FolderKey, FolderValue, REG_SZ, text(c.folder));
        StartSysInfo(fresh, "Zembrik");
        if (c.starts) {
            EXPECT_TRUE(waitFor(tool + ".ran"));
            EXPECT_TRUE(fresh.messages.empty());
        } else {
            EXPECT_EQ(fresh.messages, std::vector<std::string> {UnavailableMessage});
            EXPECT_FALSE(exists(tool + ".ran"));
        }
        EXPECT_EQ(fresh.recorded.openKeys, 0);
    }
}

TEST_F(WindowsStore, NothingSetShowsTheMessage)
{
    StartSysInfo(platform, "Zembrik");
    EXPECT_EQ(platform.messages, std::vector<std::string> {UnavailableMessage});
    // Two failed opens, one for each try: the message comes only after both keys were asked for.
    EXPECT_EQ(platform.recorded.openAnswers,
              (std::vector<RegStatus> {ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND}));
}
