#pragma once
// The "Place window" part of the Windows & rules view: how the Remember and
// Keep check boxes hold each other, what the button refuses, and what the
// status line says afterwards: which window went into which zone, kept on
// that window until the controller has something new to say about it.

#include <optional>
#include <string>
#include <unordered_map>

#include "core/common/desktop_types.h"

namespace tessiva {

inline constexpr const char* SELECT_WINDOW_FIRST = "Select an open window first.";
inline constexpr const char* RESUME_FIRST = "Resume management before placing a window.";
inline constexpr const char* WINDOW_PLACED = "Window placed.";
inline constexpr const char* PLACEMENT_NOT_COMPLETED = "Placement was not completed.";

// Keep means "remember and hold", so it never stands without Remember.
struct RememberKeep {
    bool remember = false;
    bool keep = false;
    friend bool operator==(const RememberKeep&, const RememberKeep&) = default;
};

// Clearing Remember also clears Keep.
RememberKeep with_remember(RememberKeep checks, bool remember);
// Setting Keep also sets Remember.
RememberKeep with_keep(RememberKeep checks, bool keep);

// Why the button does nothing, as the notice it shows; empty when the
// placement may go ahead.
std::string place_refusal(bool window_selected, bool paused);

// What was just done, in one sentence: "Placed “{name}” in zone {zone}.",
// with "and remembered its program" or "and will keep it there" before the
// full stop for Remember and Keep. Without a name: "the window".
std::string placed_sentence(const std::string& name, int zone_number, RememberKeep checks);

// How `assign` went, as the view learns it afterwards.
struct PlaceResult {
    RememberKeep checks;
    bool succeeded = false;
    std::string name;                      // the window's title, else its program's name
    std::optional<int> zone_number;        // the zone it is placed in now (from 1)
    const std::string* controller_status = nullptr;  // the controller's status for it, if any
};

// A successful Remember renders the page again (the new rule shows up). The
// status line names the window and its zone after a success; otherwise it
// shows the window's controller status, or a plain sentence when it has none.
struct PlaceOutcome {
    bool render_page = false;
    std::string status;
};
PlaceOutcome place_outcome(const PlaceResult& result);

// The sentence the status line keeps for the window just placed, as long as
// the controller's status for that window is still the one it had then.
struct PlacedNote {
    WindowHandle window{};
    std::optional<std::string> controller_status;
    std::string sentence;
};

// The status line for a selection: the note for its window while it holds,
// else as selection_status says.
std::string status_for_selection(const std::unordered_map<WindowHandle, std::string>& status,
                                 std::optional<WindowHandle> selected, const std::optional<PlacedNote>& note);

}  // namespace tessiva
