// Stands where the desktop's web browser stands: it writes the command line it was started
// with to "<its own path>.opened" and ends, so that a test can read what it was asked to open.
// The line is written beside it first and then moved into place: a test that sees the file
// there reads the whole line.
#include <windows.h>

#include <string>

int main()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring record = std::wstring(self) + L".opened";
    const std::wstring partial = record + L".part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const wchar_t *line = GetCommandLineW();
    const DWORD size = DWORD(wcslen(line) * sizeof(wchar_t));
    DWORD written = 0;
    const bool whole = WriteFile(file, line, size, &written, nullptr) && written == size;
    CloseHandle(file);
    if (!whole || !MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
