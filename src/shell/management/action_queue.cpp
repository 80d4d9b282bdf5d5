/*
 * A mutex-guarded first-in, first-out queue: push appends at the back, pop takes from the front,
 * and both hold the lock for their whole body.
 */
#include "shell/management/action_queue.h"

namespace tessiva {

void ActionQueue::push(std::string action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

std::optional<std::string> ActionQueue::pop() {
    std::lock_guard lock(mutex_);
    if (actions_.empty()) return std::nullopt;
    std::string next = std::move(actions_.front());
    actions_.pop_front();
    return next;
}

bool ActionQueue::empty() const {
    std::lock_guard lock(mutex_);
    return actions_.empty();
}

}  // namespace tessiva
