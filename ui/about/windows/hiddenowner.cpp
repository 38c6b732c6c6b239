#include "hiddenowner.h"

namespace zembrik::windows {

namespace {

HWND hiddenOwner()
{
    static const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                              nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

} // namespace

void keepOutOfTaskBar(HWND window)
{
    // The shell decides on a window's button when the window is shown, so a shown window is
    // hidden, owned and shown again.
    const bool visible = IsWindowVisible(window);
    if (visible)
        ShowWindow(window, SW_HIDE);
    SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hiddenOwner()));
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle & ~LONG_PTR(WS_EX_APPWINDOW));
    if (visible)
        ShowWindow(window, SW_SHOW);
}

} // namespace zembrik::windows
