#pragma once
// Runs a clean-up when the scope ends, however it ends, unless released: for
// one-off clean-ups that have no owner type of their own.

#include <type_traits>
#include <utility>

namespace tessiva {

template <typename Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) noexcept(std::is_nothrow_move_constructible_v<Action>)
        : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (armed_) action_();
    }

    // The work the clean-up would undo is to be kept.
    void release() noexcept { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};

}  // namespace tessiva
