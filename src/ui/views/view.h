#pragma once
// A view of the main window: it fills a page body and keeps the handles of
// the controls it made. One object per view name lives for the whole run;
// build is called for every page shown for it.

#include "ui/controls/container.h"

namespace tessiva {

class View {
public:
    virtual ~View() = default;
    // Fills a fresh page body. Replaces every handle kept from an earlier
    // page; when it throws, it keeps no handle into the discarded page.
    virtual void build(Container& body) = 0;
    // In-place refreshes; a view without the controls does nothing.
    virtual void update_preset_ui() {}
    virtual void update_window_ui() {}
    // Another view took the page (or the program ends): drop unsaved working
    // values, cancel timers and forget the handles of the page.
    virtual void leave() {}
};

// The body stays empty: the views still to come.
class EmptyView final : public View {
public:
    void build(Container&) override {}
};

}  // namespace tessiva
