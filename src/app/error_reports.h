#pragma once
// Errors that escaped an interface callback. Each is shown after the message
// that raised it has returned (a message posted to the main window), one box
// at a time: an error raised while a box is open waits for it to close.

#include <windows.h>

#include <deque>
#include <functional>
#include <string>

namespace tessiva {

class ErrorReports {
public:
    using Show = std::function<void(const std::string& text)>;
    // message: the main window message that calls show_pending().
    ErrorReports(HWND window, UINT message, Show show)
        : window_(window), message_(message), show_(std::move(show)) {}

    void report(const std::string& text) noexcept;
    // Shows the waiting errors in order; does nothing while a box is open.
    void show_pending();
    size_t pending() const { return pending_.size(); }

private:
    HWND window_;
    UINT message_;
    Show show_;
    std::deque<std::string> pending_;
    bool showing_ = false;
};

}  // namespace tessiva
