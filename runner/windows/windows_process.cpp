/*
 * Wraps the Windows calls made around a program's start and for its window frame. The functions do
 * not call one another, and the only state kept between calls is the SQLite module handle. Once
 * sqlite3.dll is in memory, Windows resolves later loads by that bare name to it, so the preload
 * has its effect when it runs before the first such load.
 */
#include "windows/windows_process.h"

// clang-format off
#include <windows.h> // must come before the other Windows headers
#include <dwmapi.h>
#include <objbase.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <io.h>
#include <iostream>

namespace kelvora::windows {

namespace {

HMODULE sqliteLibrary = nullptr;

std::string utf8FromUtf16(const wchar_t* text)
{
    if (!text) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the closing null: 1 means an empty text, 0 a failed conversion, such as
    // one with an unpaired surrogate.
    if (length <= 1) {
        return {};
    }
    std::string result(static_cast<size_t>(length - 1), '\0');
    const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(wcslen(text)),
        result.data(), length - 1, nullptr, nullptr);
    return written == 0 ? std::string() : result;
}

} // namespace

bool preloadSqliteLibrary()
{
    if (sqliteLibrary) {
        return true;
    }
    if (!SetDefaultDllDirectories(
            LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return false;
    }
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit is cut and reported as the full buffer size, so equality counts as
    // failure too.
    if (length == 0 || length >= path.size()) {
        return false;
    }
    path.resize(length);
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return false;
    }
    path.resize(slash + 1);
    path += L"sqlite3.dll";
    sqliteLibrary
        = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    return sqliteLibrary != nullptr;
}

void prepareConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS) || !IsDebuggerPresent()) {
        return;
    }
    if (!AllocConsole()) {
        return;
    }
    FILE* stream = nullptr;
    if (freopen_s(&stream, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio();
}

void initializeCom()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void uninitializeCom()
{
    CoUninitialize();
}

std::vector<std::string> commandLineArgumentsUtf8()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) {
        return {};
    }
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i) {
        result.push_back(utf8FromUtf16(arguments[i]));
    }
    // The array and its strings are one block, so a single LocalFree releases both, after the
    // copies are made.
    LocalFree(arguments);
    return result;
}

void updateFrameTheme(void* window)
{
    DWORD light = 1;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size)
        != ERROR_SUCCESS) {
        return;
    }
    // The registry value is 0 for dark; if it cannot be read, the frame has already been left as
    // it was.
    const BOOL dark = light == 0;
    constexpr DWORD kImmersiveDarkMode = 20;
    DwmSetWindowAttribute(static_cast<HWND>(window), kImmersiveDarkMode, &dark, sizeof(dark));
}

} // namespace kelvora::windows
