/*
 * Fills a table of user32 entry points once and offers DPI helpers that try the looked-up pointer
 * first and an older call second. Each pointer passes through look_up, and each helper tests its
 * pointer before calling it. The helpers take the table as a parameter, so a table with null
 * pointers forces the fallback path.
 */
#include "win/common/optional_api.h"

namespace tessiva {
namespace {

template <typename Function>
void look_up(HMODULE module, const char* name, Function& out) {
    // The step through void* avoids compiler warnings about casting between unrelated function
    // types.
    out = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

UINT screen_dpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) return USER_DEFAULT_SCREEN_DPI;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

OptionalApi OptionalApi::resolve() {
    // GetModuleHandleW adds no reference, so there is nothing to free.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    OptionalApi api;
    look_up(user32, "GetDpiForWindow", api.get_dpi_for_window);
    look_up(user32, "GetDpiForSystem", api.get_dpi_for_system);
    look_up(user32, "AdjustWindowRectExForDpi", api.adjust_window_rect_ex_for_dpi);
    look_up(user32, "GetSystemMetricsForDpi", api.get_system_metrics_for_dpi);
    look_up(user32, "SystemParametersInfoForDpi", api.system_parameters_info_for_dpi);
    look_up(user32, "SetProcessDpiAwarenessContext", api.set_process_dpi_awareness_context);
    look_up(user32, "SetThreadDpiAwarenessContext", api.set_thread_dpi_awareness_context);
    look_up(user32, "EnableNonClientDpiScaling", api.enable_non_client_dpi_scaling);
    return api;
}

const OptionalApi& optional_api() {
    // A function-local static is initialised exactly once, even when several threads arrive
    // together.
    static const OptionalApi api = OptionalApi::resolve();
    return api;
}

UINT window_dpi(const OptionalApi& api, HWND hwnd) {
    if (api.get_dpi_for_window)
        if (UINT dpi = api.get_dpi_for_window(hwnd)) return dpi;
    return screen_dpi();
}

void adjust_window_rect_for_dpi(const OptionalApi& api, RECT& rect, DWORD style, DWORD ex_style, UINT dpi) {
    // A FALSE result also falls through to the older call, which ignores dpi.
    if (api.adjust_window_rect_ex_for_dpi && api.adjust_window_rect_ex_for_dpi(&rect, style, FALSE, ex_style, dpi))
        return;
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

int system_metric_for_dpi(const OptionalApi& api, int index, UINT dpi) {
    if (api.get_system_metrics_for_dpi) return api.get_system_metrics_for_dpi(index, dpi);
    return GetSystemMetrics(index);
}

}  // namespace tessiva
