#pragma once
// The services the shell talks to besides the desktop. Each is an interface
// so that the real program plugs in its Win32 and GUI objects and the tests
// plug in recording fakes. Every call happens on the UI thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "core/gestures/placement_keys.h"
#include "core/layout/geometry.h"
#include "imaging/pictures/highlight_layout.h"

namespace tessiva {

// Monotonic time in seconds.
class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual double now() = 0;
};

// One-shot timers on the UI thread.
using TimerId = std::uint64_t;
class TimerPort {
public:
    virtual ~TimerPort() = default;
    virtual TimerId schedule(int milliseconds, std::function<void()> call) = 0;
    // Cancelling a timer that already ran or was cancelled does nothing.
    virtual void cancel(TimerId id) = 0;
};

// The placement controller's operations that the shell calls.
class PlacementControllerPort {
public:
    virtual ~PlacementControllerPort() = default;
    virtual void scan(bool force, bool suspended) = 0;
    virtual void forget(WindowHandle hwnd) = 0;
    // reason absent: the controller's own default reason.
    virtual void release(WindowHandle hwnd, const std::optional<std::string>& reason) = 0;
    virtual void release_all(const std::string& reason) = 0;
    virtual void end_manual(WindowHandle hwnd) = 0;
    virtual void preset_changed() = 0;
    // The program rules changed: the controller rereads them.
    virtual void rules_changed() = 0;
};

// A window's state just before the drag that is under way.
struct MoveOrigin {
    Rect rect;
    bool maximized = false;
    bool minimized = false;
};

class GestureDriverPort {
public:
    virtual ~GestureDriverPort() = default;
    virtual void set_suspended(bool suspended) = 0;
    virtual void configure() = 0;
    // Absent when hwnd is not the window being dragged.
    virtual std::optional<MoveOrigin> move_origin(WindowHandle hwnd) = 0;
    virtual void close() = 0;
    // The shell's tick, for a driver whose idle steps ride on it.
    virtual void tick() {}
};

// The active-window highlight.
class HighlightPort {
public:
    virtual ~HighlightPort() = default;
    virtual void show(const Rect& bounds, const HighlightStyle& style, double scale) = 0;
    virtual void hide() = 0;
    virtual void close() = 0;
};

// The action shortcuts' ids (Ctrl+Alt+Space, +E, +P).
inline constexpr int ACTION_SHORTCUT_EXPAND = 1;
inline constexpr int ACTION_SHORTCUT_EDIT = 2;
inline constexpr int ACTION_SHORTCUT_PAUSE = 3;
// Keyboard placement: the active window to zone 1-9 (ids 11-19), or to the
// next or previous zone.
inline constexpr int ACTION_SHORTCUT_FIRST_ZONE = PLACEMENT_FIRST_ZONE_ID;
inline constexpr int ACTION_SHORTCUT_NEXT_ZONE = PLACEMENT_NEXT_ZONE_ID;
inline constexpr int ACTION_SHORTCUT_PREVIOUS_ZONE = PLACEMENT_PREVIOUS_ZONE_ID;

// Window events and action shortcuts, as drained once per tick.
struct DrainedEvents {
    std::vector<int> shortcuts;                                // ACTION_SHORTCUT_... ids
    std::vector<std::pair<std::uint32_t, WindowHandle>> events;  // (event id, window)
};
constexpr std::uint32_t EVENT_OBJECT_DESTROY_ID = 32769;

class EventsPort {
public:
    virtual ~EventsPort() = default;
    virtual DrainedEvents drain() = 0;
    virtual void close() = 0;
};

// The single-instance channel; the quit signal wins over activation.
enum class InstanceSignal { none, quit, activate };
class InstancePort {
public:
    virtual ~InstancePort() = default;
    virtual InstanceSignal poll() = 0;
};

// What the tray shows of the program: paused or not, the presets to switch to.
struct TrayState {
    bool paused = false;
    std::vector<std::string> slots;  // nine entries, "" for an empty slot
    int selected = -1;               // the selected preset's slot
    friend bool operator==(const TrayState&, const TrayState&) = default;
};

class TrayPort {
public:
    virtual ~TrayPort() = default;
    virtual void stop() = 0;
    virtual void show_state(const TrayState& state) = 0;
    // False once the icon gave up for good (no taskbar ever came): the
    // program then behaves as if it had no tray.
    virtual bool available() const = 0;
};

// Which top-level window `show` brings forward.
enum class ShownWindow { main, editor, key_capture };

// Notices, error boxes, view refreshes and main-window visibility.
class ViewsPort {
public:
    virtual ~ViewsPort() = default;
    virtual void notice(const std::string& text) = 0;        // 4.5 s label
    // A passing card on the display under the pointer, while the main window
    // is hidden or minimised; nothing while it is shown.
    virtual void feedback(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;         // modal box titled "Tessiva"
    virtual void update_window_ui() = 0;                     // home view's status
    virtual void update_preset_ui() = 0;                     // home view's preset title, slots, preview
    virtual void render() = 0;                               // redraw the current view
    virtual void withdraw_main() = 0;                        // hidden, no taskbar button
    virtual void minimize_main() = 0;
    // Restores from hidden or minimised and raises; for a window other than
    // the main window also forces the keyboard focus to it.
    virtual void present(ShownWindow which) = 0;
    virtual void end_main_loop() = 0;                        // ends the loop, destroys the main window
};

// The zone editor and the key-capture dialog, the two views that suspend management.
class TransientViewsPort {
public:
    virtual ~TransientViewsPort() = default;
    virtual bool editor_open() = 0;
    // Creates the zone editor; throws when it cannot.
    virtual void open_editor() = 0;
    virtual void close_editor() = 0;
    virtual bool key_capture_open() = 0;
    // Releases its input grab (ignoring toolkit errors) and destroys it.
    virtual void close_key_capture() = 0;
};

// The dialogs of the preset operations; the GUI fills these in.
class PresetDialogsPort {
public:
    virtual ~PresetDialogsPort() = default;
    // A refusal of a typed text: the sentence to show, nothing when accepted.
    using TextCheck = std::function<std::optional<std::string>(const std::string& text)>;
    // Modal text input; absent when cancelled. A text `check` refuses is
    // told and the dialog stays open with the text selected.
    virtual std::optional<std::string> ask_text(const std::string& title, const std::string& prompt,
                                                const std::string& initial, const TextCheck& check = {}) = 0;
    // "No" is the default answer.
    virtual bool ask_yes_no(const std::string& title, const std::string& question) = 0;
    // The modal "Restore saved preset" dialog over names (first one chosen).
    // restore(name) runs on "Restore preset"; the dialog closes when it returns true.
    virtual void choose_archived(const std::vector<std::string>& names,
                                 const std::function<bool(const std::string&)>& restore) = 0;
    // The system's file dialogs for a preset file (".json"); absent when cancelled.
    virtual std::optional<std::filesystem::path> ask_export_path(const std::string& suggested_name) = 0;
    virtual std::optional<std::filesystem::path> ask_import_path() = 0;
};

// Where `save` writes the document. Throws OsError (or a std::system_error)
// on a file system failure.
class DocumentStorePort {
public:
    virtual ~DocumentStorePort() = default;
    virtual void write(const Json& document) = 0;
    // Where the document goes, as the user knows the place (a file path).
    virtual std::string location() const { return {}; }
};

}  // namespace tessiva
