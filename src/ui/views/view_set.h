#pragma once
// The views of the main window, one object per name made on first use, and
// the one that is current. A view that is left is told so.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/views/view.h"
#include "ui/views/view_context.h"

namespace tessiva {

class ViewSet {
public:
    using Factory = std::function<std::unique_ptr<View>(ViewContext&)>;
    explicit ViewSet(ViewContext& context) : context_(context) {}
    ~ViewSet();
    ViewSet(const ViewSet&) = delete;
    ViewSet& operator=(const ViewSet&) = delete;

    // Leaves the current view (if another) and makes name's view current.
    View& switch_to(const std::string& name);
    View* current() const { return current_; }
    // A view made for a name in place of the registry's; a view already made
    // for it is dropped (and made again if it was current).
    void replace(const std::string& name, Factory factory);

private:
    View& get(const std::string& name);

    ViewContext& context_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<View>> views_;
    std::string current_name_;
    View* current_ = nullptr;
};

}  // namespace tessiva
