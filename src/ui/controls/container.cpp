/*
 * Rebuilds a page over its earlier widgets: start_refill moves the tail of the store into
 * offered_, make takes from it in order, and finish_refill puts new windows in their place and
 * hands back the leftovers.
 */
#include "ui/controls/container.h"

namespace tessiva {

void WidgetStore::start_refill(std::size_t keep) {
    offered_.clear();
    keep = std::min(keep, widgets_.size());
    for (std::size_t i = keep; i < widgets_.size(); ++i) offered_.push_back(std::move(widgets_[i]));
    widgets_.resize(keep);
    next_ = 0;
    made_.clear();
    refilling_ = true;
}

std::vector<std::unique_ptr<Widget>> WidgetStore::finish_refill() {
    refilling_ = false;
    for (Widget* made : made_) {
        if (!made->hwnd()) continue;
        HWND parent = GetParent(made->hwnd());
        // Just after the sibling made before it, or first when there is none.
        HWND after = HWND_TOP;
        // widgets_ is in build order, so the last sibling found before made is its predecessor:
        // with A kept, B new and C kept, B goes right behind A.
        for (const auto& w : widgets_) {
            if (w.get() == made) break;
            if (w->hwnd() && GetParent(w->hwnd()) == parent) after = w->hwnd();
        }
        SetWindowPos(made->hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    made_.clear();
    std::vector<std::unique_ptr<Widget>> left;
    for (auto& w : offered_)
        if (w) left.push_back(std::move(w));
    offered_.clear();
    next_ = 0;
    return left;
}

}  // namespace tessiva
