#pragma once
// Coalescing of pointer motion into redraws: the first change arms one timer
// of INTERVAL_MS, later changes before it fires only update the model, and a
// release draws at once and cancels the timer.

namespace tessiva {

class RedrawSchedule {
public:
    static constexpr int INTERVAL_MS = 16;

    // True when the caller must arm the timer now; false when one is armed.
    bool request() {
        if (pending_) return false;
        pending_ = true;
        return true;
    }
    // The timer fired: draw now.
    void fired() { pending_ = false; }
    // True when a timer was armed and must be cancelled.
    bool cancel() {
        const bool was = pending_;
        pending_ = false;
        return was;
    }
    bool pending() const { return pending_; }

private:
    bool pending_ = false;
};

}  // namespace tessiva
