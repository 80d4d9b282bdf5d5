#pragma once
// What the view builders fill: a window, its background colour, the column
// that lays it out and the store that owns the widgets made for it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls/layout.h"
#include "ui/controls/widget.h"

namespace tessiva {

// Owns the widgets of one page (or of the shell), destroyed in reverse order
// of creation, children before their parents.
class WidgetStore {
public:
    WidgetStore() = default;
    WidgetStore(const WidgetStore&) = delete;
    WidgetStore& operator=(const WidgetStore&) = delete;
    ~WidgetStore() { clear(); }

    template <class W, class... Args>
    W& make(Args&&... args) {
        auto w = std::make_unique<W>(std::forward<Args>(args)...);
        W& ref = *w;
        widgets_.push_back(std::move(w));
        return ref;
    }
    void clear() {
        while (!widgets_.empty()) widgets_.pop_back();
    }
    const std::vector<std::unique_ptr<Widget>>& widgets() const { return widgets_; }

private:
    std::vector<std::unique_ptr<Widget>> widgets_;
};

struct Container {
    HWND window;
    std::string background;
    Column& column;
    WidgetStore& store;
};

}  // namespace tessiva
