#pragma once
// Entry points that newer Windows 10 builds added (per-monitor DPI), looked
// up at run time so the program still loads where they are missing. Each
// pointer is null when its entry point does not exist. The helpers below fall
// back to the older, system-DPI calls.

#include <windows.h>

namespace tessiva {

struct OptionalApi {
    UINT(WINAPI* get_dpi_for_window)(HWND) = nullptr;
    UINT(WINAPI* get_dpi_for_system)() = nullptr;
    BOOL(WINAPI* adjust_window_rect_ex_for_dpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* get_system_metrics_for_dpi)(int, UINT) = nullptr;
    BOOL(WINAPI* system_parameters_info_for_dpi)(UINT, UINT, PVOID, UINT, UINT) = nullptr;
    BOOL(WINAPI* set_process_dpi_awareness_context)(DPI_AWARENESS_CONTEXT) = nullptr;
    DPI_AWARENESS_CONTEXT(WINAPI* set_thread_dpi_awareness_context)(DPI_AWARENESS_CONTEXT) = nullptr;
    BOOL(WINAPI* enable_non_client_dpi_scaling)(HWND) = nullptr;

    // Looks every entry point up in user32.
    static OptionalApi resolve();
};

// Resolved on first use and never changed afterwards.
const OptionalApi& optional_api();

// The window's DPI; where GetDpiForWindow is missing (or answers 0), the
// screen's DPI, which is then the only one there is.
UINT window_dpi(const OptionalApi& api, HWND hwnd);
inline UINT window_dpi(HWND hwnd) { return window_dpi(optional_api(), hwnd); }

// AdjustWindowRectExForDpi, else AdjustWindowRectEx at the system DPI.
void adjust_window_rect_for_dpi(const OptionalApi& api, RECT& rect, DWORD style, DWORD ex_style, UINT dpi);
inline void adjust_window_rect_for_dpi(RECT& rect, DWORD style, DWORD ex_style, UINT dpi) {
    adjust_window_rect_for_dpi(optional_api(), rect, style, ex_style, dpi);
}

// GetSystemMetricsForDpi, else GetSystemMetrics at the system DPI.
int system_metric_for_dpi(const OptionalApi& api, int index, UINT dpi);
inline int system_metric_for_dpi(int index, UINT dpi) { return system_metric_for_dpi(optional_api(), index, dpi); }

}  // namespace tessiva
