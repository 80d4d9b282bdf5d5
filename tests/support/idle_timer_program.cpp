// The floor of idle cost: a hidden window whose only work is a 30 ms timer,
// the same cadence as Tessiva's tick. The idle benchmark measures it beside
// the real program. Runs until its window is closed or the process is ended.
#include <windows.h>

namespace {

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.lpszClassName = L"IdleTimer";
    if (!RegisterClassW(&window_class)) return 1;
    HWND hwnd = CreateWindowExW(0, L"IdleTimer", L"Idle timer", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr, instance, nullptr);
    if (!hwnd) return 1;
    SetTimer(hwnd, 1, 30, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
