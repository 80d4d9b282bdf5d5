/*
 * The constructor records the focused control, its root window and a fingerprint: class, name and
 * how many like controls come before it in tab order. restore() tries the recorded handle first
 * and falls back to searching the same root window for that fingerprint. Both walks use
 * tab_stops(), so the count taken before and the search made after follow the same order.
 */
#include "ui/controls/focus_return.h"

#include <utility>
#include <vector>

#include "ui/controls/widget.h"

namespace tessiva {

namespace {

std::wstring class_of(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// What a control is called: its screen-reader name (a field's caption),
// else its window text.
std::wstring name_of(HWND hwnd) {
    if (const Widget* widget = Widget::from(hwnd))
        if (const auto info = widget->accessible_info(); info && !info->name.empty()) return info->name;
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// Walks children in z-order, depth first. A hidden child is skipped with its whole subtree, and a
// tab stop is not searched for further ones inside it. Disabled controls are still listed, which
// is why restore() checks can_focus() afterwards.
void tab_stops(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)
            out.push_back(child);
        else
            tab_stops(child, out);
    }
}

bool can_focus(HWND hwnd) { return IsWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

}  // namespace

FocusReturn::FocusReturn() {
    HWND focus = GetFocus();
    if (!focus) return;
    top_ = GetAncestor(focus, GA_ROOT);
    // When the root window itself has the focus there is no control to return to; opener_ stays
    // null and restore() does nothing.
    if (!top_ || top_ == focus) return;
    opener_ = focus;
    class_ = class_of(focus);
    name_ = name_of(focus);
    std::vector<HWND> order;
    tab_stops(top_, order);
    for (HWND control : order) {
        if (control == focus) break;
        if (class_of(control) == class_ && name_of(control) == name_) ++nth_;
    }
}

HWND FocusReturn::find_counterpart() const {
    std::vector<HWND> order;
    tab_stops(top_, order);
    HWND last = nullptr;
    std::size_t seen = 0;
    for (HWND control : order) {
        if (class_of(control) != class_ || name_of(control) != name_) continue;
        // With nth_ = 1, the second match is returned; if a single match is left, the loop ends
        // and that one is the answer.
        if (seen++ == nth_) return control;
        last = control;
    }
    // Fewer of its kind now (one was removed): the last one left.
    return last;
}

void FocusReturn::restore() noexcept {
    if (!opener_) return;
    // Clearing opener_ first makes this a one-time act: after an explicit call the destructor
    // finds nothing to do.
    HWND opener = std::exchange(opener_, nullptr);
    try {
        // The root is compared as well, because a control may have been moved, or its handle value
        // given to another window, in the meantime.
        const bool in_place = IsWindow(opener) && GetAncestor(opener, GA_ROOT) == top_ && can_focus(opener);
        HWND target = in_place ? opener : (IsWindow(top_) ? find_counterpart() : nullptr);
        if (target && can_focus(target) && GetFocus() != target) SetFocus(target);
    } catch (...) {
        // Without the focus back the user is where Windows put them.
    }
}

}  // namespace tessiva
