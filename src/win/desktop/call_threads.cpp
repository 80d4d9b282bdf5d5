#include "win/desktop/call_threads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tessiva {

// Shared with the threads, which outlive the owner while a call keeps them.
struct CallThreads::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> calls;  // not yet taken by a thread
    std::size_t idle = 0;                     // threads waiting for a call
    bool closing = false;
};

CallThreads::CallThreads() : shared_(std::make_shared<Shared>()) {}

CallThreads::~CallThreads() {
    std::lock_guard lock(shared_->mutex);
    shared_->closing = true;
    shared_->calls.clear();
    shared_->wake.notify_all();
}

void CallThreads::run(std::function<void()> call) {
    std::unique_lock lock(shared_->mutex);
    shared_->calls.push_back(std::move(call));
    // Each idle thread takes one waiting call.
    if (shared_->idle >= shared_->calls.size()) {
        shared_->wake.notify_one();
        return;
    }
    try {
        std::thread(serve, shared_).detach();
    } catch (...) {
        shared_->calls.pop_back();
        throw;
    }
}

void CallThreads::serve(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        ++shared->idle;
        const bool woken =
            shared->wake.wait_for(lock, idle_life, [&] { return shared->closing || !shared->calls.empty(); });
        --shared->idle;
        if (!woken || shared->closing) return;
        std::function<void()> call = std::move(shared->calls.front());
        shared->calls.pop_front();
        lock.unlock();
        call();
        lock.lock();
    }
}

}  // namespace tessiva
