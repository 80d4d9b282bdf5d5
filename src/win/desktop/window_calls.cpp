#include "win/desktop/window_calls.h"

#include <algorithm>
#include <system_error>

#include "win/common/win_error.h"
#include "win/common/win_handles.h"

namespace tessiva {

// One call's completion, signalled by its thread once the call returned.
struct WindowCalls::Call {
    UniqueHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    bool returned() const { return WaitForSingleObject(done.get(), 0) == WAIT_OBJECT_0; }
};

const WindowCalls::Waiting* WindowCalls::waiting(HWND hwnd) {
    auto found = waiting_.find(hwnd);
    if (found == waiting_.end()) return nullptr;
    if (found->second.call->returned()) {
        waiting_.erase(found);
        return nullptr;
    }
    return &found->second;
}

bool WindowCalls::busy(HWND hwnd) { return waiting(hwnd) != nullptr; }

bool WindowCalls::moving(HWND hwnd) {
    const Waiting* entry = waiting(hwnd);
    return entry && entry->kind == Kind::move;
}

WindowCalls::Outcome WindowCalls::run(HWND hwnd, Kind kind, std::function<void()> work, Deadline deadline) {
    if (busy(hwnd)) return Outcome::refused;
    // Windows that were never asked again since their call came back.
    std::erase_if(waiting_, [](const auto& entry) { return entry.second.call->returned(); });
    auto call = std::make_shared<Call>();
    if (!call->done) throw last_os_error();
    try {
        threads_.run([call, work = std::move(work)] {
            work();
            SetEvent(call->done.get());
        });
    } catch (const std::system_error&) {
        throw os_error(ERROR_NOT_ENOUGH_MEMORY);
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const DWORD wait = static_cast<DWORD>(std::max<long long>(0, left.count()));
    if (WaitForSingleObject(call->done.get(), wait) == WAIT_OBJECT_0) return Outcome::returned;
    waiting_[hwnd] = Waiting{std::move(call), kind};
    return Outcome::pending;
}

}  // namespace tessiva
