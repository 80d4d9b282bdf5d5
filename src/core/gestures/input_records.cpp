/*
 * Names the record kinds, reads the clock used for stamps and passes records between threads
 * through a locked, bounded queue.
 */
#include "core/gestures/input_records.h"

#include <chrono>

namespace tessiva {

std::string_view input_kind(const InputValue& value) {
    static constexpr std::string_view kinds[] = {"key", "preset", "down", "up", "start", "end", "gone", "error"};
    // The names are indexed by variant alternative, so both lists must keep the same order; this
    // checks only their length.
    static_assert(std::size(kinds) == std::variant_size_v<InputValue>);
    return kinds[value.index()];
}

double input_clock_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void InputRecordQueue::append(InputRecord record) {
    std::lock_guard lock(mutex_);
    if (records_.size() >= capacity) records_.pop_front();
    records_.push_back(std::move(record));
}

std::vector<InputRecord> InputRecordQueue::drain() {
    std::deque<InputRecord> taken;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short: the records are moved into the vector after it is
        // released, so append is not held up.
        taken.swap(records_);
    }
    return {std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())};
}

}  // namespace tessiva
