#pragma once
// The "Place window" part of the Windows & rules view: how the Remember and
// Keep check boxes hold each other, what the button refuses and what the
// page shows afterwards.

#include <string>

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

// After `assign`: a successful Remember renders the page again (the new rule
// shows up); otherwise the status line shows the window's controller status,
// or a plain sentence when it has none.
struct PlaceOutcome {
    bool render_page = false;
    std::string status;
};
PlaceOutcome place_outcome(bool remember, bool succeeded, const std::string* controller_status);

}  // namespace tessiva
