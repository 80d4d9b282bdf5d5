#pragma once
// The program's door to the Win32 desktop: DPI awareness, window queries and
// tests, the window list, the displays and their DPI, minimum sizes and
// placement by visible bounds. UI thread only (the DPI probes are windows of
// the thread that made them).

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/layout/geometry.h"
#include "shell/ports/desktop_port.h"
#include "win/common/win_handles.h"
#include "win/desktop/window_calls.h"

namespace tessiva {

// The operating-system calls whose answers Wine cannot vary the way Windows
// does (compositor bounds and cloaking, per-display DPI, several displays) or
// whose number matters (image-name queries). system() binds the real ones;
// tests replace single members to inject faults or to count calls.
struct NativeCalls {
    using DwmAttribute = std::function<HRESULT(HWND, DWORD, void*, DWORD)>;
    DwmAttribute dwm_attribute;                                     // DwmGetWindowAttribute
    std::function<UINT(HWND)> dpi_for_window;                       // empty: entry point missing
    std::function<std::vector<MONITORINFOEXW>()> enum_monitors;     // EnumDisplayMonitors + GetMonitorInfoW
    std::function<std::vector<HWND>()> enum_windows;                // EnumWindows' list, top first
    std::function<std::optional<std::wstring>(DWORD pid)> image_name;  // QueryFullProcessImageNameW
    // IsHungAppWindow: Windows' own verdict, after five seconds without
    // taking a message.
    std::function<bool(HWND)> hung_app;

    static NativeCalls system();
};

class WindowsNative {
public:
    explicit WindowsNative(NativeCalls calls = NativeCalls::system());
    ~WindowsNative();
    WindowsNative(const WindowsNative&) = delete;
    WindowsNative& operator=(const WindowsNative&) = delete;

    // Per-monitor DPI awareness (v2) where the system offers it, else the
    // older system-wide awareness; a refusal is ignored.
    static void enable_dpi();
    static Rect from_native(const RECT& r);

    std::uint32_t pid(HWND hwnd) const;
    std::string title(HWND hwnd) const;
    std::string class_name(HWND hwnd) const;
    // Visible bounds (outer rectangle when the compositor cannot say), or
    // the outer rectangle. Throws OsError when neither can be read.
    Rect rect(HWND hwnd, bool visible = true) const;
    // The same with the compositor's answer from `dwm`; any thread.
    static Rect bounds(const NativeCalls::DwmAttribute& dwm, HWND hwnd, bool visible);
    bool cloaked(HWND hwnd) const;

    bool eligible(HWND hwnd, bool include_own = false) const;
    bool fullscreen(HWND hwnd, const std::optional<DisplayList>& monitor_list = std::nullopt,
                    const std::optional<Rect>& bounds = std::nullopt);
    bool ordinary_window(HWND hwnd, std::optional<std::uint32_t> exclude_pid = std::nullopt,
                         const std::optional<DisplayList>& monitor_list = std::nullopt);
    std::vector<HWND> eligible_windows(std::optional<std::uint32_t> exclude_pid = std::nullopt,
                                       const std::optional<DisplayList>& monitor_list = std::nullopt);
    // Lists between two readings of a listed window's kept facts: with the
    // tick's list every 0.35 s a changed title, extended style or owner
    // shows within 8 x 0.35 = 2.8 s.
    static constexpr unsigned fact_rotation = 8;
    // A listed window whose style and rectangle stay the same keeps the
    // extended style, owner and title that an earlier list read; they are
    // read again every `fact_rotation` lists (windows staggered over them)
    // or at once with WindowFacts::read_now.
    std::vector<WindowSnapshot> window_snapshots(std::optional<std::uint32_t> exclude_pid = std::nullopt,
                                                 const std::optional<DisplayList>& monitor_list = std::nullopt,
                                                 WindowFacts facts = WindowFacts::may_be_kept);
    WindowIdentities window_identities(std::optional<std::uint32_t> exclude_pid = std::nullopt) const;
    // The owner the latest scan knew for a window it enumerated, or absent.
    std::optional<std::uint32_t> listed_owner(HWND hwnd) const;

    std::string program_path(HWND hwnd) const;
    static std::string program_name(std::string_view program_key_or_path);

    DisplayList monitors();
    void close_dpi_probes();
    // The live probe kept for a display device, or null.
    HWND dpi_probe(const std::string& device) const;

    // How long the UI thread waits for another program's window: for its
    // minimum, for an answer to a question, for a move or a change of show
    // state. SetWindowPos, ShowWindow and sent messages wait until that
    // program's thread takes them, so they run on a thread of their own (see
    // WindowCalls); a window whose call outlasts the wait is busy until the
    // call returns, and counts as not responding meanwhile. This process's
    // own windows are called directly.
    static constexpr std::chrono::milliseconds answer_wait{100};

    // WM_GETMINMAXINFO, converted to visible size; a window that does not
    // answer within answer_wait leaves the system minimum in place.
    MinimumSize minimum(HWND hwnd);
    // Refused with an OsError (ERROR_TIMEOUT) before anything is sent when
    // the window is not responding. A move that does not finish within
    // answer_wait (counted from the call, the question included) fails the
    // same way but stays under way: the window takes it once it answers
    // again, and `moving` is true until then.
    Rect place(HWND hwnd, const Rect& target, bool restore = false);
    // ShowWindow; nothing for a window that is not responding, and a show
    // that outlasts answer_wait is under way like a move.
    void show(HWND hwnd, int command);
    // A window of another process that is hung, does not answer within
    // answer_wait, or is still busy with an earlier call of this program;
    // this process's own windows always count as responding.
    bool not_responding(HWND hwnd);
    // A move or show of this program has not yet been taken by the window.
    bool moving(HWND hwnd);

    // GetDpiForWindow; 0 when the entry point is missing or the call fails.
    unsigned dpi_for_window(HWND hwnd) const;

private:
    // What a scan keeps of an ordinary window, read while it was tested.
    struct Examined {
        std::uint32_t pid = 0;
        std::string title;
        Rect bounds;
    };

    // What the window tests read of a window the latest scan listed and
    // that rarely changes without its style or rectangle changing too.
    struct Facts {
        LONG_PTR style = 0;
        Rect bounds;
        LONG_PTR ex_style = 0;
        bool owned = false;
        std::string title;
        unsigned phase = 0;  // read again in the scans whose number modulo fact_rotation is this
    };

    // Kept from one scan to the next for the windows both scans enumerated.
    // Owner, shell-class test and program key cannot change while a handle
    // names the same window; a handle that is reused names a new window only
    // after it left the list (a closed window's handle value comes back only
    // after 65535 reuses of its slot). `facts` only while the window is listed.
    struct Known {
        std::uint32_t pid = 0;  // 0: nothing known
        std::optional<bool> shell;
        std::optional<std::string> program;  // only a key Windows told
        std::optional<Facts> facts;
    };

    bool foreign(HWND hwnd) const;
    bool not_responding(HWND hwnd, WindowCalls::Deadline deadline);
    std::string program_key_of(std::uint32_t process_id) const;
    // The ordinary-window test for a top-level window, reading each property
    // once (every read is a server round trip under Wine); nullopt when the
    // window is not ordinary. `text` is the title buffer, reused by a scan.
    // `known` is what an earlier scan learnt of the window (empty for a
    // window it did not enumerate); it is filled in as far as the test read,
    // with facts when the window is ordinary. With `reuse`, facts kept from
    // the last scan stand when the style and rectangle read now are theirs.
    std::optional<Examined> examine(HWND hwnd, std::optional<std::uint32_t> exclude_pid,
                                    const DisplayList& displays, std::wstring& text, Known& known,
                                    bool reuse) const;
    // Calls `keep` for each ordinary window, top of the z-order first.
    void scan(std::optional<std::uint32_t> exclude_pid, const std::optional<DisplayList>& monitor_list,
              WindowFacts facts, const std::function<void(HWND, Examined&, Known&)>& keep);

    struct Probe {
        UniqueWindow window;
        POINT position{};
    };

    NativeCalls calls_;
    std::uint32_t own_pid_;
    WindowCalls window_calls_;
    std::map<std::string, Probe> probes_;
    std::unordered_map<HWND, Known> known_;  // the windows of the latest scan
    unsigned long long scans_ = 0;
    unsigned next_phase_ = 0;  // spreads newly listed windows over the rotation
};

}  // namespace tessiva
