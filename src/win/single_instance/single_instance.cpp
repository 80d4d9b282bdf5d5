#include "win/single_instance/single_instance.h"

#include <sddl.h>

#include "core/common/errors.h"
#include "win/common/text_conversion.h"
#include "win/common/win_error.h"

namespace tessiva {

std::string current_user_sid() {
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) throw last_os_error();
    DWORD size = 0;
    // This call is expected to fail; it only reports the size needed.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) throw last_os_error();
    std::vector<std::uint8_t> buffer(size);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) throw last_os_error();
    // The SID pointer leads into buffer, which therefore has to live until the conversion is done.
    auto* user = reinterpret_cast<TOKEN_USER*>(buffer.data());
    UniqueLocalMemory<wchar_t*> text;
    if (!ConvertSidToStringSidW(user->User.Sid, text.put())) throw last_os_error();
    return narrow(text.get());
}

WindowsInstance::WindowsInstance(const std::string& base) {
    try {
        name_ = base + current_user_sid();
        auto make_event = [this](const char* suffix) {
            // The event resets itself when a wait sees it, and starts unsignalled. If the name
            // exists, the existing event is opened, which is how two processes come to share it.
            HANDLE h = CreateEventW(nullptr, FALSE, FALSE, widen(name_ + suffix).c_str());
            if (!h) throw last_os_error();
            handles_.emplace_back(h);
            return h;
        };
        activate_ = make_event(".activate");
        quit_event_ = make_event(".quit");
        SetLastError(0);
        mutex_ = CreateMutexW(nullptr, TRUE, widen(name_ + ".mutex").c_str());
        // An existing mutex still yields a valid handle; only the last error tells the cases
        // apart, so it is read before another call can change it.
        DWORD created_error = GetLastError();
        if (!mutex_) throw os_error(created_error);
        handles_.emplace_back(mutex_);
        bool existed = created_error == ERROR_ALREADY_EXISTS;
        if (!existed) {
            primary_ = true;
        } else {
            // Asking for initial ownership has no effect on an existing mutex, so a wait of zero
            // tries to take it. That succeeds when its holder has released it or ended without
            // doing so.
            DWORD wait = WaitForSingleObject(mutex_, 0);
            if (wait == WAIT_FAILED) throw last_os_error();
            primary_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        }
        owns_mutex_ = primary_;
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        close();
        throw;
    }
}

WindowsInstance::~WindowsInstance() { close(); }

// An event has no count: two signals before the next poll() arrive as one.
void WindowsInstance::signal(bool quit_existing) {
    if (!SetEvent(quit_existing ? quit_event_ : activate_)) throw last_os_error();
}

WindowsInstance::Answer WindowsInstance::signal_and_wait(bool quit_existing, unsigned answer_ms) {
    constexpr DWORD kStepMs = 20;
    const HANDLE event = quit_existing ? quit_event_ : activate_;
    signal(quit_existing);
    const ULONGLONG deadline = GetTickCount64() + answer_ms;
    for (;;) {
        const DWORD held = WaitForSingleObject(mutex_, kStepMs);
        if (held == WAIT_OBJECT_0 || held == WAIT_ABANDONED) {
            owns_mutex_ = true;
            return Answer::holder_gone;
        }
        if (held == WAIT_FAILED) throw last_os_error();
        // An auto-reset event cannot be looked at without taking it: one
        // still set is taken here and set again for the instance.
        const DWORD left = WaitForSingleObject(event, 0);
        if (left == WAIT_TIMEOUT) return Answer::taken;
        if (left == WAIT_FAILED) throw last_os_error();
        signal(quit_existing);
        if (GetTickCount64() >= deadline) return Answer::not_taken;
    }
}

std::optional<std::string> WindowsInstance::poll() {
    // One server call for both events (this runs on every tick). With
    // several signalled the first wins and only it is consumed, so the quit
    // event is seen first and an activation waits for a later poll.
    const HANDLE events[2] = {quit_event_, activate_};
    const DWORD wait = WaitForMultipleObjects(2, events, FALSE, 0);
    if (wait == WAIT_FAILED) throw last_os_error();
    if (wait == WAIT_OBJECT_0) return std::string("quit");
    if (wait == WAIT_OBJECT_0 + 1) return std::string("settings");
    return std::nullopt;
}

void WindowsInstance::wait_for_exit(unsigned timeout_ms) {
    DWORD wait = WaitForSingleObject(mutex_, timeout_ms);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
        // Only ownership changes here; primary() keeps the answer found at construction.
        owns_mutex_ = true;
        return;
    }
    if (wait == WAIT_TIMEOUT) throw ValidationError("Tessiva is still closing; close it before continuing");
    throw last_os_error();
}

// Clearing the members lets the destructor call this again after an explicit close without
// releasing twice.
void WindowsInstance::close() {
    if (owns_mutex_ && mutex_) ReleaseMutex(mutex_);
    owns_mutex_ = false;
    while (!handles_.empty()) handles_.pop_back();  // reverse order of creation
    activate_ = quit_event_ = mutex_ = nullptr;
}

}  // namespace tessiva
