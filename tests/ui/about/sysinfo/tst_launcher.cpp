// Reading the registry and starting the system-information tool, over a scripted registry.
#include "scripted.h"

#include <gtest/gtest.h>

using namespace zembrik::sysinfo;
using namespace zembrik::sysinfo::test;

namespace {

// Held as std::string so that the expected calls can be built by joining, as in "open " + toolKey.
const std::string toolKey = ToolKey;
const std::string folderKey = FolderKey;

// The key opens successfully and holds this one value; other value names in it are not found.
ScriptedKey keyWith(const std::string &valueName, ScriptedValue value)
{
    ScriptedKey key;
    key.values[valueName] = std::move(value);
    return key;
}

} // namespace

// Each case stores one value and checks the result, the text and the exact registry calls. A true
// result does not mean that text was written: the binary case succeeds and leaves the string
// alone.
TEST(GetKeyValue, ConvertsByTypeAndCutsOneEndMarker)
{
    struct Case
    {
        const char *name;
        ScriptedValue value;
        bool result;
        std::string keyVal;
    };
    // The limit is 1024 bytes with the zero counted: 1023 characters make 1024 bytes and fit, 1024
    // make 1025 and fail. Dwords are read lowest byte first, so 02 01 00 00 is 2 + 1 * 256 = 258.
    // The bytes 'a', 0, 0 lose one zero and keep two characters; the expected string needs its
    // explicit length, or it would stop at the first zero.
    const Case cases[] = {
            {"text with its zero", text("C:\\Tools\\x.exe"), true, "C:\\Tools\\x.exe"},
            {"text without a zero keeps every character", text("abc", false), true, "abc"},
            {"only the last zero is cut", {RegSz, {'a', 0, 0}}, true, std::string("a\0", 2)},
            {"1024 bytes with the zero fit", text(std::string(1023, 'x')), true,
             std::string(1023, 'x')},
            {"1025 bytes do not", text(std::string(1024, 'x')), false, ""},
            {"a dword in decimal", {RegDword, {0x02, 0x01, 0, 0}}, true, "258"},
            {"a dword of zero", {RegDword, {0, 0, 0, 0}}, true, "0"},
            {"the largest dword", {RegDword, {0xFF, 0xFF, 0xFF, 0xFF}}, true, "4294967295"},
            {"binary leaves KeyVal as it was", {RegBinary, {1, 2, 3}}, true, "before"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new registry for each case, so the recorded calls belong to that case alone.
        ScriptedRegistry registry;
        registry.keys[toolKey] = keyWith("PATH", c.value);
        // A starting text tells a string left alone ("before") from one that was emptied ("").
        std::string keyVal = "before";
        EXPECT_EQ(GetKeyValue(registry, HkeyLocalMachine, toolKey, "PATH", keyVal), c.result);
        EXPECT_EQ(keyVal, c.keyVal);
        EXPECT_EQ(registry.accessAsked, std::vector<std::uint32_t> {KeyRead});
        EXPECT_TRUE(registry.everyQueryHadAZeroedBufferOf1024);
        // The whole sequence is compared, so a value that is too long must not lead to a second
        // query with a larger buffer, and the key is closed in that case too.
        EXPECT_EQ(registry.calls,
                  (std::vector<std::string> {"open " + toolKey, "query PATH", "close"}));
    }
}

TEST(GetKeyValue, FailuresEmptyKeyValAndCloseWhatWasOpened)
{
    ScriptedRegistry registry;
    registry.keys[toolKey] = keyWith("PATH", text("x"));
    ScriptedKey denied;
    // This key exists but refuses to open, so no handle is given out and no close may follow.
    denied.openStatus = ErrorAccessDenied;
    registry.keys[folderKey] = denied;

    std::string keyVal = "before";
    EXPECT_FALSE(GetKeyValue(registry, HkeyLocalMachine, toolKey, "NOPE", keyVal));
    EXPECT_EQ(keyVal, "");
    keyVal = "before";
    EXPECT_FALSE(GetKeyValue(registry, HkeyLocalMachine, folderKey, "MSINFO", keyVal));
    EXPECT_EQ(keyVal, "");
    EXPECT_FALSE(GetKeyValue(registry, HkeyLocalMachine, "SOFTWARE\\Missing", "X", keyVal));
    // One close for three attempts: only the first got past open and failed at its query. The
    // other two never held a key, and closing one would make the scripted registry throw.
    EXPECT_EQ(registry.calls,
              (std::vector<std::string> {"open " + toolKey, "query NOPE", "close",
                                         "open " + folderKey, "open SOFTWARE\\Missing"}));
    EXPECT_EQ(registry.openKeys, 0);
}

// A value of zero bytes is neither a success nor an ordinary failure: the query succeeds with size
// 0 and GetKeyValue throws. The key count shows that the key is closed before the exception
// reaches the caller.
TEST(GetKeyValue, NoDataThrowsAfterClosingTheKey)
{
    ScriptedRegistry registry;
    registry.keys[toolKey] = keyWith("PATH", ScriptedValue {RegSz, {}});
    std::string keyVal;
    EXPECT_THROW(GetKeyValue(registry, HkeyLocalMachine, toolKey, "PATH", keyVal),
                 std::invalid_argument);
    EXPECT_EQ(registry.openKeys, 0);
}

// Try 1 starts the path stored under the tool key. Try 2 takes the folder value, adds
// "\MSINFO32.EXE", looks the file up and starts it. Only a failed read of the first value leads to
// try 2; once a value was read, a failed start goes straight to the message.
TEST(StartSysInfo, TriesInOrderAndEndsEveryFailureInTheMessage)
{
    struct Case
    {
        const char *name;
        // Left empty, the key is not in the registry at all and opening it fails. That differs
        // from a value without bytes, which opens, is queried and makes GetKeyValue throw.
        std::optional<ScriptedValue> tool; // try 1's value
        std::optional<ScriptedValue> folder; // try 2's value
        std::map<std::string, FileAnswer> files;
        bool startSucceeds;
        // Paths passed to startProgram, in order, including those that failed to start.
        std::vector<std::string> started;
        bool message;
        bool folderAsked;
    };
    const std::string x = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
    const std::string sys32 = "C:\\Windows\\System32";
    // Three outcomes of try 1 are easy to mix up. A binary value reads as a success but yields no
    // text, so an empty path is started, which fails and brings the message. A value without data
    // throws, and the message comes with nothing started. A text of 1024 characters is 1025 bytes
    // with its zero, so the read fails and try 2 runs. In try 2 the folder is joined as it stands:
    // "C:\Tools\" gives two backslashes before the file name.
    const Case cases[] = {
            {"try 1 starts its path", text(x), {}, {}, true, {x}, false, false},
            {"try 1 failing to start is the message; try 2 is not asked",
             text(x),
             text(sys32),
             {},
             false,
             {x},
             true,
             false},
            {"try 1 of another type starts nothing that works",
             ScriptedValue {RegBinary, {1}},
             text(sys32),
             {},
             true,
             {""},
             true,
             false},
            {"try 1 without data: the message, try 2 not asked",
             ScriptedValue {RegSz, {}},
             text(sys32),
             {},
             true,
             {},
             true,
             false},
            {"try 1 too long falls to try 2",
             text(std::string(1024, 'x')),
             text(sys32),
             {{sys32 + "\\MSINFO32.EXE", FileAnswer::Found}},
             true,
             {sys32 + "\\MSINFO32.EXE"},
             false,
             true},
            {"try 2 finds the tool in its folder",
             {},
             text(sys32),
             {{sys32 + "\\MSINFO32.EXE", FileAnswer::Found}},
             true,
             {sys32 + "\\MSINFO32.EXE"},
             false,
             true},
            {"a trailing backslash gives two",
             {},
             text("C:\\Tools\\"),
             {{"C:\\Tools\\\\MSINFO32.EXE", FileAnswer::Found}},
             true,
             {"C:\\Tools\\\\MSINFO32.EXE"},
             false,
             true},
            {"a hidden file is not found",
             {},
             text(sys32),
             {{sys32 + "\\MSINFO32.EXE", FileAnswer::Hidden}},
             true,
             {},
             true,
             true},
            {"a system file is not found",
             {},
             text(sys32),
             {{sys32 + "\\MSINFO32.EXE", FileAnswer::System}},
             true,
             {},
             true,
             true},
            {"no file in the folder", {}, text(sys32), {}, true, {}, true, true},
            {"the file lookup throwing",
             {},
             text("C:\\bad|name"),
             {{"C:\\bad|name\\MSINFO32.EXE", FileAnswer::Throws}},
             true,
             {},
             true,
             true},
            {"try 2's tool failing to start",
             {},
             text(sys32),
             {{sys32 + "\\MSINFO32.EXE", FileAnswer::Found}},
             false,
             {sys32 + "\\MSINFO32.EXE"},
             true,
             true},
            {"nothing set", {}, {}, {}, true, {}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPlatform platform;
        // Absent values add no key, so the launcher meets a failed open, not an empty value.
        if (c.tool)
            platform.reg.keys[toolKey] = keyWith("PATH", *c.tool);
        if (c.folder)
            platform.reg.keys[folderKey] = keyWith("MSINFO", *c.folder);
        platform.files = c.files;
        platform.startSucceeds = c.startSucceeds;

        StartSysInfo(platform, "Zembrik");

        EXPECT_EQ(platform.started, c.started);
        using Message = std::pair<std::string, std::string>;
        // Comparing the full list also catches a message shown twice. Its title is the name given
        // to StartSysInfo.
        const std::vector<Message> messages = c.message
                ? std::vector<Message> {{UnavailableMessage, "Zembrik"}}
                : std::vector<Message> {};
        EXPECT_EQ(platform.messages, messages);
        const auto &calls = platform.reg.calls;
        // The flag counts as 0 or 1 here, so opening the folder key twice fails as well.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "open " + folderKey), c.folderAsked);
        EXPECT_EQ(platform.reg.openKeys, 0) << "a key was left open";
        // Written as a number, not as KeyRead, so a change to the constant itself is noticed too.
        for (std::uint32_t access : platform.reg.accessAsked)
            EXPECT_EQ(access, 0x20019u);
        // Also holds when no query was made, as in the case with nothing set.
        EXPECT_TRUE(platform.reg.everyQueryHadAZeroedBufferOf1024);
    }
}
