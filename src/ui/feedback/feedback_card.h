#pragma once
// The passing card that tells a user with the main window hidden what a
// shortcut or the tray just did: a rounded card of the theme at the bottom
// of the display under the pointer, click-through and never focused, that
// fades in, stands a moment and fades out.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "shell/ports/service_ports.h"
#include "win/desktop/layered_surface.h"

namespace tessiva {

class FamilyControls;

class FeedbackCard {
public:
    static constexpr int FADE_IN_MS = 150;
    static constexpr int STAND_MS = 1100;
    static constexpr int FADE_OUT_MS = 350;
    static constexpr int STEP_MS = 30;

    FeedbackCard(FamilyControls& controls, TimerPort& timers);
    ~FeedbackCard();
    FeedbackCard(const FeedbackCard&) = delete;
    FeedbackCard& operator=(const FeedbackCard&) = delete;

    // Replaces what is shown; the card starts to fade in again.
    void show(const std::string& text);
    void hide();

    bool visible() const { return surface_ && surface_->visible(); }
    const std::string& text() const { return text_; }
    // Where the card stands, in desktop pixels (empty while hidden).
    RECT bounds() const { return bounds_; }
    HWND hwnd() const { return surface_ ? surface_->hwnd() : nullptr; }

private:
    void step();
    void schedule();

    FamilyControls& controls_;
    TimerPort& timers_;
    std::unique_ptr<LayeredSurface> surface_;
    std::optional<TimerId> job_;
    std::string text_;
    RECT bounds_{};
    double shown_at_ms_ = 0;
    double elapsed_ms_ = 0;
};

// The card's opacity (0..255) at a time after it was shown, -1 once it is over.
int feedback_opacity(double elapsed_ms);

}  // namespace tessiva
