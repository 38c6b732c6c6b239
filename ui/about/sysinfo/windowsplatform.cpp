#include "windowsplatform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

namespace zembrik::sysinfo {

namespace {

HKEY toHkey(RegKey key)
{
    return reinterpret_cast<HKEY>(key);
}

} // namespace

RegStatus WindowsRegistry::open(RegKey root, const std::string &keyName, std::uint32_t access,
                                RegKey &key)
{
    HKEY opened = nullptr;
    const LONG status = RegOpenKeyExA(toHkey(root), keyName.c_str(), 0, access, &opened);
    if (status == ERROR_SUCCESS)
        key = reinterpret_cast<RegKey>(opened);
    return status;
}

RegStatus WindowsRegistry::query(RegKey key, const std::string &valueName, std::uint32_t &type,
                                 unsigned char *data, std::uint32_t &size)
{
    DWORD valueType = 0;
    DWORD bytes = size;
    const LONG status
            = RegQueryValueExA(toHkey(key), valueName.c_str(), nullptr, &valueType, data, &bytes);
    type = valueType;
    size = bytes;
    return status;
}

RegStatus WindowsRegistry::close(RegKey key)
{
    return RegCloseKey(toHkey(key));
}

bool WindowsPlatform::startProgram(const std::string &path)
{
    if (path.empty())
        return false;
    // The path is the application name, so Windows runs exactly that file: an unquoted
    // "C:\Program Files\..." as a bare command line would first try "C:\Program.exe".
    std::string quoted = '"' + path + '"';
    std::vector<char> commandLine(quoted.begin(), quoted.end());
    commandLine.push_back('\0');

    STARTUPINFOA startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process {};
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::string WindowsPlatform::findFile(const std::string &path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    constexpr DWORD notOrdinary
            = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & notOrdinary))
        return {};
    const std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WindowsPlatform::messageBox(const std::string &text, const std::string &title)
{
    // No owner window is at hand here, so the box is task-modal: every window of the program
    // takes no input until it is closed, as the desktop's modal box does.
    MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_TASKMODAL);
}

} // namespace zembrik::sysinfo
