/*
 * report() queues a text and posts a message, and show_pending() empties the queue, including
 * texts that arrive while it runs.
 */
#include "app/error_reports.h"

namespace tessiva {

void ErrorReports::report(const std::string& text) noexcept {
    try {
        pending_.push_back(text);
        if (!showing_) PostMessageW(window_, message_, 0, 0);
    } catch (...) {
    }
}

void ErrorReports::show_pending() {
    if (showing_) return;
    showing_ = true;
    // Resets the flag even if show_ throws; otherwise no later error would be shown.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{showing_};
    while (!pending_.empty()) {
        std::string text = std::move(pending_.front());
        pending_.pop_front();
        show_(text);
    }
}

}  // namespace tessiva
