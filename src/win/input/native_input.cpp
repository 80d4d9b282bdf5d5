#include "win/input/native_input.h"

#include <chrono>

#include "core/common/errors.h"
#include "win/input/native_input_shared.h"

namespace tessiva {

NativeInput::NativeInput(std::vector<int> activation, int preset_modifier, int span_key, unsigned yielded_modifiers)
    : shared_(std::make_shared<Shared>()) {
    shared_->initial = InputConfig{std::move(activation), preset_modifier, true, yielded_modifiers, span_key};
    auto ready = shared_->ready.get_future();
    // The thread holds the shared state too, so a thread that outlives a
    // failed start or a slow close never touches freed memory.
    thread_ = std::thread([shared = shared_] {
        run_input_thread(*shared);
        shared->finished.set_value();
    });
    if (ready.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        shared_->stop_requested = true;
        if (HWND w = shared_->hwnd.load()) PostMessageW(w, STOP, 0, 0);
        thread_.detach();
        throw OsError(ERROR_TIMEOUT, "Windows input monitoring did not start.");
    }
    if (shared_->failure) {
        thread_.join();
        throw OsError(shared_->failure->code, shared_->failure->text);
    }
}

NativeInput::~NativeInput() { close(); }

void NativeInput::configure(std::vector<int> activation, int preset_modifier, bool enabled,
                            unsigned yielded_modifiers, int span_key) {
    {
        std::lock_guard lock(shared_->commands_mutex);
        shared_->commands.push_back({std::move(activation), preset_modifier, enabled, yielded_modifiers, span_key});
    }
    if (HWND w = shared_->hwnd.load()) PostMessageW(w, CONFIGURE, 0, 0);
}

std::vector<InputRecord> NativeInput::drain() { return shared_->records.drain(); }

DesktopPoint NativeInput::pointer() const { return shared_->get_pointer(); }

HWND NativeInput::hwnd() const { return shared_->hwnd.load(); }

void NativeInput::wake_with(HWND window, UINT message) {
    // The message is stored before the window, so a poster that sees the new window also sees its
    // message.
    shared_->wake_message = message;
    shared_->wake_window = window;
    shared_->wake_pending = false;
}

void NativeInput::wake_taken() { shared_->wake_pending = false; }

void NativeInput::close() {
    if (!thread_.joinable()) return;
    shared_->closing = true;
    if (HWND w = shared_->hwnd.load()) PostMessageW(w, STOP, 0, 0);
    // A promise gives its future once; the joinable check above keeps a second close() from asking
    // again.
    auto finished = shared_->finished.get_future();
    if (finished.wait_for(std::chrono::seconds(2)) == std::future_status::ready) {
        thread_.join();
    } else {
        thread_.detach();  // it ends with the process; the shared state stays alive for it
    }
}

}  // namespace tessiva
