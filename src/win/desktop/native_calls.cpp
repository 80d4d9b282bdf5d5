// The real operating-system calls behind NativeCalls, and DPI awareness.
#include <dwmapi.h>

#include "win/common/optional_api.h"
#include "win/common/win_error.h"
#include "win/desktop/windows_native.h"

namespace tessiva {
namespace {

HMODULE user32() {
    HMODULE module = GetModuleHandleW(L"user32.dll");
    // GetModuleHandleW finds only modules already loaded and adds no reference, so the handle is
    // not freed.
    if (!module) throw OsError(ERROR_MOD_NOT_FOUND, "Window management requires Windows 10 or 11.");
    return module;
}

template <typename Function>
Function optional_entry(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32(), name)));
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
    auto* list = reinterpret_cast<std::vector<MONITORINFOEXW>*>(context);
    MONITORINFOEXW info{};
    // The size tells GetMonitorInfoW that this is the extended structure, so it fills in szDevice
    // as well.
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        // An exception must not travel through the system code that calls this function. If memory
        // runs out, this display is left out and the enumeration goes on.
        try {
            list->push_back(info);
        } catch (...) {
        }
    }
    return TRUE;
}

BOOL CALLBACK collect_window(HWND hwnd, LPARAM context) {
    // Swallows exceptions for the same reason as collect_monitor; returning TRUE asks for the next
    // window.
    try {
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(hwnd);
    } catch (...) {
    }
    return TRUE;
}

}  // namespace

NativeCalls NativeCalls::system() {
    NativeCalls calls;
    calls.dwm_attribute = [](HWND hwnd, DWORD attribute, void* value, DWORD size) {
        return DwmGetWindowAttribute(hwnd, attribute, value, size);
    };
    if (auto get_dpi = optional_api().get_dpi_for_window)
        calls.dpi_for_window = [get_dpi](HWND hwnd) { return get_dpi(hwnd); };
    calls.enum_monitors = [] {
        std::vector<MONITORINFOEXW> list;
        EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&list));
        return list;
    };
    calls.enum_windows = [] {
        std::vector<HWND> list;
        list.reserve(256);
        // The same windows in the same order as EnumWindows, which under
        // Wine costs tens of times more for its one list.
        HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
        if (!desktop || !EnumDesktopWindows(desktop, collect_window, reinterpret_cast<LPARAM>(&list))) {
            list.clear();
            EnumWindows(collect_window, reinterpret_cast<LPARAM>(&list));
        }
        return list;
    };
    calls.image_name = [](DWORD process_id) -> std::optional<std::wstring> {
        UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
        if (!process) return std::nullopt;
        std::wstring buffer(32768, L'\0');
        DWORD length = static_cast<DWORD>(buffer.size());
        if (!QueryFullProcessImageNameW(process.get(), 0, buffer.data(), &length)) return std::nullopt;
        buffer.resize(length);
        return buffer;
    };
    calls.hung_app = [](HWND hwnd) { return IsHungAppWindow(hwnd) != FALSE; };
    return calls;
}

// Call this before the process creates a window, since awareness has to be set before
// DPI-dependent calls.
void WindowsNative::enable_dpi() {
    user32();  // fails clearly where there is no window manager at all
    if (auto set_context = optional_api().set_process_dpi_awareness_context) {
        set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        return;
    }
    using SetAwareFn = BOOL(WINAPI*)();
    // The older call makes the process aware of one system DPI only, not of each display's own.
    if (auto set_aware = optional_entry<SetAwareFn>("SetProcessDPIAware")) set_aware();
}

}  // namespace tessiva
