#pragma once
// One instance per user and logon session, through three named kernel
// objects whose names carry the user's SID.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/common/win_handles.h"

namespace tessiva {

// The SID of the process token's user, as text (S-1-5-21-...).
std::string current_user_sid();

class WindowsInstance {
public:
    // base: the name before the SID. Tests use their own so that they never
    // meet a running program.
    explicit WindowsInstance(const std::string& base = "Local\\Tessiva.");
    ~WindowsInstance();
    WindowsInstance(const WindowsInstance&) = delete;
    WindowsInstance& operator=(const WindowsInstance&) = delete;

    const std::string& name() const { return name_; }
    bool primary() const { return primary_; }
    bool owns_mutex() const { return owns_mutex_; }

    void signal(bool quit_existing = false);
    // What became of a signal given to the process that holds the mutex.
    enum class Answer { taken, holder_gone, not_taken };
    // Signals as above, then waits up to answer_ms for the running instance
    // to take the signal (its tick polls every 30 ms). holder_gone: the
    // mutex was released meanwhile and this process owns it now. not_taken:
    // whatever holds the mutex does not answer; the signal stays set.
    Answer signal_and_wait(bool quit_existing, unsigned answer_ms);
    // "quit", then "settings"; each report consumes its signal.
    std::optional<std::string> poll();
    // Throws ValidationError "Tessiva is still closing; close it before continuing" on time-out.
    void wait_for_exit(unsigned timeout_ms = 15000);
    void close();

private:
    std::string name_;
    HANDLE activate_ = nullptr;
    HANDLE quit_event_ = nullptr;
    HANDLE mutex_ = nullptr;
    bool primary_ = false;
    bool owns_mutex_ = false;
    std::vector<UniqueHandle> handles_;
};

}  // namespace tessiva
