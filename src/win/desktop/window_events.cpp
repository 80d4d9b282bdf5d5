#include "win/desktop/window_events.h"

#include <algorithm>

#include "shell/ports/service_ports.h"
#include "win/common/win_error.h"

namespace tessiva {
namespace {

constexpr UINT shortcut_modifiers = MOD_CONTROL | MOD_ALT | MOD_NOREPEAT;

struct Shortcut {
    // This id returns as the wparam of WM_HOTKEY and is what drain reports in hot_keys.
    int id;
    UINT key;
    const char* name;
};
constexpr Shortcut action_shortcuts[] = {
    {ACTION_SHORTCUT_EXPAND, VK_SPACE, "Space"}, {ACTION_SHORTCUT_EDIT, 'E', "E"}, {ACTION_SHORTCUT_PAUSE, 'P', "P"}};

// Both ends of a range are included, so CREATE to SHOW also delivers EVENT_OBJECT_DESTROY, which
// lies between them.
constexpr std::pair<DWORD, DWORD> hooked_ranges[] = {
    {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
    {EVENT_SYSTEM_MOVESIZESTART, EVENT_SYSTEM_MOVESIZEEND},
    {EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW},
    {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE},
};

// WinEvent callbacks carry no context, so the receivers of this thread are
// found through their hook handles.
struct HookOwner {
    HWINEVENTHOOK hook;
    Events* owner;
};
thread_local std::vector<HookOwner> hook_owners;

void forget_owner(Events* owner) {
    std::erase_if(hook_owners, [owner](const HookOwner& h) { return h.owner == owner; });
}

}  // namespace

Events::Events() {
    receiver_.emplace(L"Tessiva messages", false, [this](UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_HOTKEY) return std::nullopt;
        hot_queue_.push_back(static_cast<int>(wparam));
        return 0;
    });
    for (const auto& [low, high] : hooked_ranges) {
        HWINEVENTHOOK hook = SetWinEventHook(low, high, nullptr, &Events::on_win_event, 0, 0,
                                             WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
        if (!hook) {
            OsError error = last_os_error();
            close();
            throw error;
        }
        hooks_.emplace_back(hook);
        hook_owners.push_back(HookOwner{hook, this});
    }
}

Events::~Events() { close(); }

void CALLBACK Events::on_win_event(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                                   DWORD) {
    // Only events about a window itself.
    if (!hwnd || object != OBJID_WINDOW || child != CHILDID_SELF) return;
    // The hook already skips this process on Windows; Wine ignores that flag.
    DWORD owner = 0;
    if (GetWindowThreadProcessId(hwnd, &owner) && owner == GetCurrentProcessId()) return;
    for (const HookOwner& h : hook_owners) {
        if (h.hook == hook) {
            h.owner->push(WindowEvent{event, reinterpret_cast<WindowHandle>(hwnd)});
            return;
        }
    }
}

void Events::push(WindowEvent e) noexcept {
    try {
        // A full queue gives up its oldest event, so an owner that drains late still sees the
        // latest 4096.
        if (queue_.size() >= capacity) queue_.pop_front();
        queue_.push_back(e);
    } catch (...) {
    }
}

void Events::unregister_shortcuts() {
    for (int id : hotkeys_) UnregisterHotKey(receiver_->hwnd(), id);
    hotkeys_.clear();
}

std::vector<std::string> Events::shortcuts(bool enabled) {
    std::vector<std::string> failed;
    unregister_shortcuts();
    if (!enabled || !receiver_) return failed;
    for (const Shortcut& s : action_shortcuts) {
        if (RegisterHotKey(receiver_->hwnd(), s.id, shortcut_modifiers, s.key)) hotkeys_.push_back(s.id);
        else failed.emplace_back(s.name);
    }
    return failed;
}

void Events::unregister_placement_shortcuts() {
    for (int id : placement_hotkeys_) UnregisterHotKey(receiver_->hwnd(), id);
    placement_hotkeys_.clear();
}

std::vector<std::string> Events::placement_shortcuts(const std::vector<PlacementHotKey>& keys) {
    std::vector<std::string> failed;
    if (!receiver_) return failed;
    unregister_placement_shortcuts();
    for (const PlacementHotKey& k : keys) {
        if (RegisterHotKey(receiver_->hwnd(), k.id, k.modifiers, static_cast<UINT>(k.key)))
            placement_hotkeys_.push_back(k.id);
        else
            failed.push_back(k.name);
    }
    return failed;
}

EventBatch Events::drain() {
    EventBatch out;
    out.hot_keys.swap(hot_queue_);
    out.window_events.assign(queue_.begin(), queue_.end());
    queue_.clear();
    return out;
}

void Events::close() {
    forget_owner(this);
    hooks_.clear();
    if (receiver_) {
        unregister_shortcuts();
        unregister_placement_shortcuts();
        receiver_.reset();
    }
}

}  // namespace tessiva
