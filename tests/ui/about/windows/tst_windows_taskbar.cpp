// The About dialog's way out of the task bar, in a real Windows shell: Wine's desktop with its
// task bar. The windows are made as Qt makes the game window and the dialog, top-level and
// without owner, and the dialog is taken out once it is shown, as the program does.
#include "tests/support/windowsinput.h"
#include "ui/about/windows/hiddenowner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;
using zembrik::test::clickAt;

namespace {

// The shell works on its own time.
bool waitUntil(const std::function<bool()> &condition)
{
    return zembrik::test::waitUntil(condition, 20s);
}

// Whether the shell's task bar shows a button for the window. Wine's task bar gives each of its
// buttons the window it stands for as control id.
bool hasTaskBarButton(HWND window)
{
    struct Search
    {
        HWND window;
        bool shown = false;
    } search {window};
    EnumChildWindows(
            FindWindowW(L"Shell_TrayWnd", nullptr),
            [](HWND button, LPARAM data) -> BOOL {
                auto *s = reinterpret_cast<Search *>(data);
                if (reinterpret_cast<HWND>(GetWindowLongPtrW(button, GWLP_ID)) == s->window
                    && IsWindowVisible(button))
                    s->shown = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

// Whether `upper` is in front of `lower`.
bool inFrontOf(HWND upper, HWND lower)
{
    for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        if (w == upper)
            return true;
    }
    return false;
}

class WindowsTaskBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZembrikTestWindow";
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&windowClass);
        game = CreateWindowExW(0, windowClass.lpszClassName, L"Zembrik", WS_OVERLAPPEDWINDOW, 100,
                               100, 300, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
        about = CreateWindowExW(WS_EX_DLGMODALFRAME, windowClass.lpszClassName, L"About Zembrik",
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 250, 150, 400, 300,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_TRUE(game && about);
        ShowWindow(game, SW_SHOW);
        ShowWindow(about, SW_SHOW);
        // Wine starts the desktop, and its task bar, once the program has windows.
        ASSERT_TRUE(waitUntil([] { return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr; }))
                << "not on a desktop with a task bar";
        // Both are listed before the dialog is taken out: the shell is live, and the windows
        // are ones it lists.
        ASSERT_TRUE(waitUntil([&] { return hasTaskBarButton(game) && hasTaskBarButton(about); }));
    }

    void TearDown() override
    {
        DestroyWindow(about);
        DestroyWindow(game);
    }

    HWND game = nullptr;
    HWND about = nullptr;
};

TEST_F(WindowsTaskBar, ShownDialogLeavesTheTaskBarWithItsCaption)
{
    zembrik::windows::keepOutOfTaskBar(about);
    EXPECT_TRUE(waitUntil([&] { return !hasTaskBarButton(about); }))
            << "the dialog still has a task-bar button";
    EXPECT_TRUE(hasTaskBarButton(game));
    EXPECT_TRUE(IsWindowVisible(about));
    const HWND owner = GetWindow(about, GW_OWNER);
    ASSERT_TRUE(owner);
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_NE(owner, game) << "an owner is always kept behind its owned window";
    // An ordinary caption with icon and close box, not a tool window's.
    const LONG_PTR style = GetWindowLongPtrW(about, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(GetWindowLongPtrW(about, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

    // A second dialog of the program shares the same hidden owner, and leaves as well.
    zembrik::windows::keepOutOfTaskBar(game);
    EXPECT_TRUE(waitUntil([&] { return !hasTaskBarButton(game); }));
    EXPECT_EQ(GetWindow(game, GW_OWNER), owner);
}

TEST_F(WindowsTaskBar, GameWindowComesInFrontOfTheDialogWhenClicked)
{
    zembrik::windows::keepOutOfTaskBar(about);
    ASSERT_TRUE(waitUntil([&] { return !hasTaskBarButton(about); }));
    // Shown again last, the dialog is the active window in front; only then the click comes.
    ASSERT_TRUE(
            waitUntil([&] { return GetForegroundWindow() == about && inFrontOf(about, game); }));
    // A part of the game window that the dialog does not cover.
    RECT r {};
    GetWindowRect(game, &r);
    clickAt({r.left + 60, r.bottom - 60});
    EXPECT_TRUE(waitUntil([&] { return GetForegroundWindow() == game && inFrontOf(game, about); }))
            << "the dialog stays in front of the game window";
    EXPECT_TRUE(IsWindowVisible(about));

    // And the dialog comes back in front when it is clicked in turn.
    GetWindowRect(about, &r);
    clickAt({r.right - 60, r.bottom - 60});
    EXPECT_TRUE(
            waitUntil([&] { return GetForegroundWindow() == about && inFrontOf(about, game); }));
}

} // namespace
