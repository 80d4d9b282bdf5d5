#pragma once
// Threads for calls that may wait a long time for another program: SetWindowPos,
// ShowWindow and messages sent to its windows wait until that program's thread
// takes them. Running them here lets the UI thread stop waiting when it must.
// A thread serves one call at a time and is reused; a call that never returns
// keeps its thread for good. Threads still busy at shut-down end with the
// process.

#include <chrono>
#include <functional>
#include <memory>

namespace tessiva {

class CallThreads {
public:
    // An idle thread ends after this long without a call.
    static constexpr std::chrono::seconds idle_life{10};

    CallThreads();
    // Idle threads end; calls not yet started are dropped.
    ~CallThreads();
    CallThreads(const CallThreads&) = delete;
    CallThreads& operator=(const CallThreads&) = delete;

    // Starts `call` on an idle thread, or on a new one when every thread is
    // busy. `call` must not throw. Throws std::system_error when no thread
    // can be started.
    void run(std::function<void()> call);

private:
    struct Shared;
    static void serve(const std::shared_ptr<Shared>& shared);
    std::shared_ptr<Shared> shared_;
};

}  // namespace tessiva
