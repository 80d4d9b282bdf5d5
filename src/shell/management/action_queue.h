#pragma once
// Action names ("show", "expand", "pause", "quit", "preset N") handed from the tray
// thread to the UI thread, which drains them on every tick.

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace tessiva {

// The action names.
namespace actions {
inline constexpr const char* show = "show";
inline constexpr const char* expand = "expand";
inline constexpr const char* pause = "pause";
inline constexpr const char* quit = "quit";
// "preset 1" … "preset 9": switch to the preset in that slot.
inline constexpr const char* preset[] = {"preset 1", "preset 2", "preset 3", "preset 4", "preset 5",
                                         "preset 6", "preset 7", "preset 8", "preset 9"};
}  // namespace actions

class ActionQueue {
public:
    void push(std::string action);
    // The oldest action, or absent when the queue is empty.
    std::optional<std::string> pop();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> actions_;
};

}  // namespace tessiva
