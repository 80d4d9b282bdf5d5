#pragma once
// The shell's desktop port on the real Win32 desktop: a thin adapter over
// WindowsNative.

#include "shell/ports/desktop_port.h"
#include "win/desktop/windows_native.h"

namespace tessiva {

class WindowsDesktop final : public DesktopPort {
public:
    // Without an argument the real system calls are used; a caller can pass its own set of
    // functions to replace them.
    explicit WindowsDesktop(NativeCalls calls = NativeCalls::system()) : native_(std::move(calls)) {}

    // The reference is valid only as long as this adapter lives.
    WindowsNative& native() { return native_; }

    std::uint32_t pid(WindowHandle hwnd) override;
    std::string title(WindowHandle hwnd) override;
    std::string class_name(WindowHandle hwnd) override;
    Rect rect(WindowHandle hwnd, bool visible) override;
    bool eligible(WindowHandle hwnd, bool include_own) override;
    bool fullscreen(WindowHandle hwnd, const std::optional<DisplayList>& monitor_list,
                    const std::optional<Rect>& bounds) override;
    bool ordinary_window(WindowHandle hwnd, std::optional<std::uint32_t> exclude_pid,
                         const std::optional<DisplayList>& monitor_list) override;
    std::vector<WindowHandle> eligible_windows(std::optional<std::uint32_t> exclude_pid,
                                               const std::optional<DisplayList>& monitor_list) override;
    std::vector<WindowSnapshot> window_snapshots(std::optional<std::uint32_t> exclude_pid,
                                                 const std::optional<DisplayList>& monitor_list,
                                                 WindowFacts facts) override;
    std::optional<std::uint32_t> listed_owner(WindowHandle hwnd) override;
    WindowIdentities window_identities(std::optional<std::uint32_t> exclude_pid) override;
    std::string program_path(WindowHandle hwnd) override;
    DisplayList monitors() override;
    void close_dpi_probes() override;
    MinimumSize minimum(WindowHandle hwnd) override;
    Rect place(WindowHandle hwnd, const Rect& target, bool restore) override;
    bool hung(WindowHandle hwnd) override;
    bool resizable(WindowHandle hwnd) override;
    bool moving(WindowHandle hwnd) override;
    bool is_window(WindowHandle hwnd) override;
    bool is_zoomed(WindowHandle hwnd) override;
    bool is_iconic(WindowHandle hwnd) override;
    void show_window(WindowHandle hwnd, ShowCommand command) override;
    WindowHandle foreground_window() override;
    unsigned dpi_for_window(WindowHandle hwnd) override;

private:
    // Destroyed with the adapter, and any probe windows it still holds go with it, so destroy the
    // adapter on the thread that called monitors().
    WindowsNative native_;
};

}  // namespace tessiva
