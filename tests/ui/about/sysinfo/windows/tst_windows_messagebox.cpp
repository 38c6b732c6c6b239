// The "unavailable" message box on Windows' own user interface, as Wine provides it on an X
// server: while it is up the program's windows take no input, so a second click on System Info
// opens no second box. Clicks are real mouse input (SendInput), not messages to the button.
#include "tests/support/windowsinput.h"
#include "ui/about/sysinfo/windowsplatform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace zembrik::sysinfo;
using zembrik::test::clickAt;
using zembrik::test::waitUntil;

namespace {

constexpr int SysInfoId = 100;
std::atomic<int> s_clicks {0};

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == SysInfoId && HIWORD(wParam) == BN_CLICKED) {
        ++s_clicks;
        WindowsPlatform platform; // no tool in the registry here: the message it is
        StartSysInfo(platform, "Zembrik");
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The message boxes titled "Zembrik" that this program shows.
int messageBoxes(HWND *found = nullptr)
{
    struct Search
    {
        int count = 0;
        HWND box = nullptr;
    } search;
    EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto *s = reinterpret_cast<Search *>(data);
                char className[64] = {}, title[64] = {};
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                GetClassNameA(window, className, sizeof className);
                GetWindowTextA(window, title, sizeof title);
                if (process == GetCurrentProcessId() && IsWindowVisible(window)
                    && std::string(className) == "#32770" && std::string(title) == "Zembrik") {
                    ++s->count;
                    s->box = window;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    if (found)
        *found = search.box;
    return search.count;
}

void clickAtCentreOf(HWND control)
{
    RECT r {};
    GetWindowRect(control, &r);
    clickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

} // namespace

TEST(WindowsMessageBox, BlocksTheProgramWhileItIsUp)
{
    WNDCLASSA windowClass {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ZembrikTestWindow";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "About Zembrik",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100, 100, 400, 260,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    HWND button = CreateWindowExA(
            0, "BUTTON", "&System Info...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 250, 180, 120,
            30, window, reinterpret_cast<HMENU>(SysInfoId), windowClass.hInstance, nullptr);
    ASSERT_NE(button, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);

    struct Seen
    {
        bool boxAppeared = false;
        bool windowDisabled = false;
        int boxesAfterSecondClick = -1;
        int clicksWhileUp = -1;
        bool windowEnabledAfter = false;
    } seen;
    std::thread person([&] {
        clickAtCentreOf(button);
        HWND box = nullptr;
        seen.boxAppeared
                = waitUntil([&] { return messageBoxes(&box) > 0; }, std::chrono::seconds(30));
        if (seen.boxAppeared) {
            seen.windowDisabled = !IsWindowEnabled(window);
            clickAtCentreOf(button);
            // Give a second box every chance to come up; none may.
            waitUntil([] { return messageBoxes() > 1; }, std::chrono::seconds(3));
            seen.boxesAfterSecondClick = messageBoxes();
            seen.clicksWhileUp = s_clicks;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            seen.windowEnabledAfter
                    = waitUntil([&] { return IsWindowEnabled(window) && messageBoxes() == 0; },
                                std::chrono::seconds(30));
        }
        // Any further box would come up before the window closes; then the loop ends.
        while (messageBoxes(&box) > 0)
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        PostMessageA(window, WM_CLOSE, 0, 0);
    });

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    person.join();

    EXPECT_TRUE(seen.boxAppeared);
    EXPECT_TRUE(seen.windowDisabled) << "the program's window takes input under the box";
    EXPECT_EQ(seen.boxesAfterSecondClick, 1);
    EXPECT_EQ(seen.clicksWhileUp, 1) << "the second click reached System Info";
    EXPECT_TRUE(seen.windowEnabledAfter);
    EXPECT_EQ(s_clicks, 1);
}
