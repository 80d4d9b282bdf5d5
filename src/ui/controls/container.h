#pragma once
// What the view builders fill: a window, its background colour, the column
// that lays it out and the store that owns the widgets made for it.

#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ui/controls/layout.h"
#include "ui/controls/widget.h"

namespace tessiva {

// A widget that can take on what a new one would be made with: it answers
// reuse(args...) with the constructor's arguments, true when it now shows
// exactly what a new widget would (false leaves it untouched).
template <class W, class... Args>
concept Reusable = requires(W& w, Args&... args) {
    { w.reuse(args...) } -> std::same_as<bool>;
};

// Owns the widgets of one page (or of the shell), destroyed in reverse order
// of creation, children before their parents.
//
// A page built again for the same view can refill its store: the widgets of
// the earlier build are offered, in the order they were made, to the makes
// of the new one, so that an unchanged structure keeps its windows.
class WidgetStore {
public:
    WidgetStore() = default;
    WidgetStore(const WidgetStore&) = delete;
    WidgetStore& operator=(const WidgetStore&) = delete;
    ~WidgetStore() { clear(); }

    template <class W, class... Args>
    W& make(Args&&... args) {
        if constexpr (Reusable<W, Args...>) {
            if (next_ < offered_.size()) {
                Widget* offered = offered_[next_].get();
                if (typeid(*offered) == typeid(W) && static_cast<W*>(offered)->reuse(args...)) {
                    widgets_.push_back(std::move(offered_[next_++]));
                    return static_cast<W&>(*widgets_.back());
                }
            }
        }
        auto w = std::make_unique<W>(std::forward<Args>(args)...);
        W& ref = *w;
        if (refilling_) made_.push_back(&ref);
        widgets_.push_back(std::move(w));
        return ref;
    }
    void clear() {
        while (!widgets_.empty()) widgets_.pop_back();
        offered_.clear();
    }
    const std::vector<std::unique_ptr<Widget>>& widgets() const { return widgets_; }

    // Offers every widget after the first `keep` to the makes that follow.
    void start_refill(std::size_t keep);
    // Ends the refill: the widgets made new take their place in the focus
    // order (their windows' z-order) among the ones kept; returns the
    // widgets that were not taken.
    std::vector<std::unique_ptr<Widget>> finish_refill();

private:
    std::vector<std::unique_ptr<Widget>> widgets_;
    std::vector<std::unique_ptr<Widget>> offered_;
    std::size_t next_ = 0;
    bool refilling_ = false;
    std::vector<Widget*> made_;
};

struct Container {
    HWND window;
    std::string background;
    Column& column;
    WidgetStore& store;
};

}  // namespace tessiva
