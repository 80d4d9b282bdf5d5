// What the Windows & rules view asks for: placing a window once, remembering
// its program (optionally with Keep), and reapplying a rule.
#include "core/common/errors.h"
#include "core/settings/document_members.h"
#include "core/settings/layout_record.h"
#include "core/settings/program_rule.h"
#include "shell/placement/placement_controller.h"
#include "shell/placement/rule_list.h"

namespace tessiva {

namespace {

const char* const WINDOW_GONE = "That window is no longer available. Refresh the list.";
const char* const NO_IDENTITY = "Windows did not provide this program\u2019s identity. You can still place it once.";
const char* const PLACED_ONCE = "Placed by you; saved opening rules remain unchanged.";
const char* const ENABLE_FIRST = "Enable this rule before reapplying it.";
const char* const NO_WINDOW_OPEN = "This program has no ordinary window open. The rule applies when it opens.";

// The zones of the selected preset; none when it lacks the list.
const Json& zones_of(const Json& layout) { return stored_zones(layout); }

}  // namespace

// Places a window on request. With remember, the program's rule is written first; with keep as
// well, the window is handed to reconcile(), otherwise it is placed once. The result tells whether
// the window ended up in place. Keep without remember has no effect.
bool PlacementController::assign(WindowHandle hwnd, std::size_t index, bool remember, bool keep) {
    scan(true);
    // This pointer is used down to the final _place(), so nothing in between may rebuild the
    // snapshots.
    WindowSnapshot* window = find_snapshot(hwnd);
    if (!window) {
        shell_.notice(WINDOW_GONE);
        return false;
    }

    std::string key;
    if (remember) {
        key = program_key(std::string_view(window->program_path));
        // Stops before the settings or the window are touched, so a program without a key leaves
        // no half-made rule.
        if (key.empty()) {
            shell_.notice(NO_IDENTITY);
            return false;
        }
        // The rule stores a target taken from the zone's centre and not the bare index. It is
        // computed before the change begins, while the layout in the document is still untouched.
        Json target = zone_centre_target(zones_of(shell_.layout()), index);
        // The controller hears of the change itself below; the store tells only the others.
        shell_.settings().change(audience::views, SaveTiming::now, [&](Json& document) {
            Json& list = rules_of(document);
            Json* rule = nullptr;
            // The first rule with the same key is updated in place, so remembering a program twice
            // does not add a second entry. Entries that are not objects are passed over.
            for (Json& candidate : list) {
                if (!candidate.is_object()) continue;
                if (program_key(std::string_view(rule_program(candidate))) == key) {
                    rule = &candidate;
                    break;
                }
            }
            if (!rule) {
                list.push_back(new_rule(key, window->program_name));
                // Taken after the append, which may move the list's elements.
                rule = &list.back();
            }
            set_rule_target(*rule, std::move(target));
            set_rule_enabled(*rule, true);
            set_rule_keep(*rule, keep);
        });
    }

    pending.erase(hwnd);
    manual.erase(hwnd);

    if (remember && keep) {
        sticky.set(hwnd, KeepState{key});
        reconcile();
        const KeepState* state = sticky.find(hwnd);
        // Setting the entry is only a request; success is what reconcile() made of it, and the
        // entry may even be gone by then.
        return state && state->status == KeepStatus::kept;
    }
    release(hwnd, PLACED_ONCE);
    // Erased a second time so that the window carries no manual mark into _place(), whatever
    // release() did.
    manual.erase(hwnd);
    return _place(*window, index);
}

// Applies a rule to each open window of the program. Clearing the manual and pending marks lets
// the rule take hold again on windows the user had moved away.
void PlacementController::reapply(std::string_view program) {
    scan(true);
    const std::string key = program_key(program);
    const Json* rule = matching_rule(program);
    if (!rule) {
        shell_.notice(ENABLE_FIRST);
        return;
    }
    // Read out now, so the loop below does not depend on the rule pointer staying valid.
    const bool keep = is_keep_rule(rule);

    // Handles are collected first and looked up again one by one, because placing a window could
    // change the snapshots during the walk.
    std::vector<WindowHandle> matched;
    for (const WindowSnapshot& w : snapshots)
        if (program_key(std::string_view(w.program_path)) == key) matched.push_back(w.hwnd);

    for (WindowHandle hwnd : matched) {
        manual.erase(hwnd);
        pending.erase(hwnd);
        if (keep) {
            sticky.set(hwnd, KeepState{key});
        } else {
            // erase() reports whether the window was being kept; only then do the remaining kept
            // windows need another look.
            if (sticky.erase(hwnd)) needs_reconcile = true;
            if (WindowSnapshot* window = find_snapshot(hwnd)) place_new(*window);
        }
    }
    // Once for the whole group, after every window has been marked, so kept windows of the same
    // program are settled together.
    reconcile();
    if (matched.empty()) shell_.notice(NO_WINDOW_OPEN);
}

}  // namespace tessiva
