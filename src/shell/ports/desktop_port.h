#pragma once
// The desktop as the shell sees it: the window and display operations of the
// native layer plus the few user32 entry points the shell calls directly.
// The Win32 adapter in src/win implements it for the real program; the tests
// implement it with a simulated desktop.
//
// Conventions shared by every implementation:
// - Rectangles are physical desktop pixels. "Visible" means the bounds the
//   compositor draws; the outer rectangle is what GetWindowRect reports.
// - A refusal by the operating system throws OsError (code + system text).
//   Queries that the native layer defines as never failing (eligible,
//   program_path, pid, the bound entry points) do not throw.
// - Every call happens on the UI thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/layout/geometry.h"
#include "core/layout/group_resize.h"  // MinimumSize: (width, height)

namespace tessiva {

// ShowWindow commands that cross this interface (the Win32 values).
enum class ShowCommand : int {
    hide = 0,      // SW_HIDE
    maximize = 3,  // SW_MAXIMIZE
    minimize = 6,  // SW_MINIMIZE
    restore = 9,   // SW_RESTORE
};

// Handle -> owner process id, as window_identities reports it.
using WindowIdentities = std::map<WindowHandle, std::uint32_t>;

using DisplayList = std::vector<DisplayRecord>;

class DesktopPort {
public:
    virtual ~DesktopPort() = default;

    // Owner process id; 0 when the window does not exist.
    virtual std::uint32_t pid(WindowHandle hwnd) = 0;
    // Title text, at most 8191 characters.
    virtual std::string title(WindowHandle hwnd) = 0;
    // Class name, at most 255 characters.
    virtual std::string class_name(WindowHandle hwnd) = 0;

    // Visible bounds when visible is true (falling back to the outer
    // rectangle when the compositor cannot say), else the outer rectangle.
    // Throws OsError when the rectangle cannot be read.
    virtual Rect rect(WindowHandle hwnd, bool visible) = 0;

    // Drag-eligible: visible, not a tool window, not cloaked, has a title,
    // and (unless include_own) not a window of this process.
    virtual bool eligible(WindowHandle hwnd, bool include_own) = 0;

    // Full-screen content. monitor_list absent: read the displays now;
    // bounds absent: read the visible bounds now. A maximised window is
    // never full-screen.
    virtual bool fullscreen(WindowHandle hwnd, const std::optional<DisplayList>& monitor_list,
                            const std::optional<Rect>& bounds) = 0;

    // The stricter test for automatic placement and the window list.
    // exclude_pid absent: leave out this process's windows.
    virtual bool ordinary_window(WindowHandle hwnd, std::optional<std::uint32_t> exclude_pid,
                                 const std::optional<DisplayList>& monitor_list) = 0;

    // Ordinary windows, top of the z-order first.
    virtual std::vector<WindowHandle> eligible_windows(std::optional<std::uint32_t> exclude_pid,
                                                       const std::optional<DisplayList>& monitor_list) = 0;
    // With may_be_kept, a window whose style and rectangle stayed the same
    // may be tested and titled with the extended style, owner and title of
    // a few lists ago; read_now reads them all again.
    virtual std::vector<WindowSnapshot> window_snapshots(std::optional<std::uint32_t> exclude_pid,
                                                         const std::optional<DisplayList>& monitor_list,
                                                         WindowFacts facts) = 0;
    // The owner of a top-level window, hidden ones included, that the latest
    // window list enumerated; absent when it did not. A handle listed scan
    // after scan names the same window throughout, so its owner is read once.
    virtual std::optional<std::uint32_t> listed_owner(WindowHandle hwnd) = 0;

    // Every top-level window (visible or not) with its owner process id,
    // leaving out pid 0 and exclude_pid (this process when absent).
    virtual WindowIdentities window_identities(std::optional<std::uint32_t> exclude_pid) = 0;

    // Program key of the owner's executable; "" when it cannot be read.
    virtual std::string program_path(WindowHandle hwnd) = 0;

    // Displays, primary first.
    virtual DisplayList monitors() = 0;
    virtual void close_dpi_probes() = 0;

    // Minimum visible (width, height), each at least 32 (WM_GETMINMAXINFO
    // converted from outer to visible size).
    virtual MinimumSize minimum(WindowHandle hwnd) = 0;

    // Moves and sizes the window so that its visible bounds become target;
    // with restore, a minimised or maximised window is restored first.
    // Returns the visible bounds read after the move; does not check them.
    // Throws OsError when SetWindowPos fails, and without moving anything
    // when the window is not responding (see hung). Another program's window
    // is waited for about 100 ms at most: a move it has not finished by then
    // throws the same not-responding OsError yet stays under way (see moving).
    virtual Rect place(WindowHandle hwnd, const Rect& target, bool restore) = 0;

    // False for a window without a sizing frame (WS_THICKFRAME): it is moved
    // into a zone at its own size rather than stretched.
    virtual bool resizable(WindowHandle hwnd) = 0;

    // A window of another process that is hung, does not answer within
    // 100 ms, or has not yet finished a move of this program (see moving).
    // Moving or showing it would wait for its thread, so place refuses it
    // and show_window leaves it alone.
    virtual bool hung(WindowHandle hwnd) = 0;

    // A move or show_window of this program that the window did not finish
    // while the program waited is still under way: the window takes it once
    // it answers again, and this turns false once it has.
    virtual bool moving(WindowHandle hwnd) = 0;

    // Bound user32 entry points.
    virtual bool is_window(WindowHandle hwnd) = 0;         // IsWindow
    virtual bool is_zoomed(WindowHandle hwnd) = 0;         // IsZoomed
    virtual bool is_iconic(WindowHandle hwnd) = 0;         // IsIconic
    // ShowWindow, result ignored; nothing for a hung window. Like place, it
    // waits about 100 ms at most; a show not finished by then is under way.
    virtual void show_window(WindowHandle hwnd, ShowCommand command) = 0;
    virtual WindowHandle foreground_window() = 0;          // GetForegroundWindow, 0 when none
    // GetDpiForWindow; 0 when the entry point is missing or the call fails.
    virtual unsigned dpi_for_window(WindowHandle hwnd) = 0;
};

}  // namespace tessiva
