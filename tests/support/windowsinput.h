// What the tests on Windows' own user interface share: waiting as a program's event loop would,
// and a click given as real mouse input (SendInput), not as messages to a control.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

namespace zembrik::test {

// Runs until the condition holds or the limit passes, handling the calling thread's window
// messages meanwhile.
inline bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
    return true;
}

// A left click at a screen point. Each event carries the position: the desktop may still be
// catching up with the pointer's earlier moves when the button goes down.
inline void clickAt(POINT p)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN) - 1;
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input[3] = {};
    const DWORD buttons[3] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 3; ++i) {
        input[i].type = INPUT_MOUSE;
        input[i].mi.dx = p.x * 65535 / screenWidth;
        input[i].mi.dy = p.y * 65535 / screenHeight;
        input[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons[i];
    }
    SendInput(3, input, sizeof(INPUT));
}

} // namespace zembrik::test
