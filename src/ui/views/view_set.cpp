/*
 * Makes views on first request, keeps them by name and tracks the current one, calling leave
 * before it is given up.
 */
#include "ui/views/view_set.h"

#include "ui/views/view_registry.h"

namespace tessiva {

ViewSet::~ViewSet() {
    if (current_) current_->leave();
}

View& ViewSet::get(const std::string& name) {
    std::unique_ptr<View>& slot = views_[name];
    if (!slot) {
        auto it = factories_.find(name);
        slot = it != factories_.end() ? it->second(context_) : make_view(name, context_);
    }
    return *slot;
}

View& ViewSet::switch_to(const std::string& name) {
    if (current_ && name == current_name_) return *current_;
    if (current_) current_->leave();
    // Cleared first because get can throw, and a view already left must not stay current.
    current_ = nullptr;
    current_ = &get(name);
    current_name_ = name;
    return *current_;
}

void ViewSet::replace(const std::string& name, Factory factory) {
    factories_[name] = std::move(factory);
    auto it = views_.find(name);
    if (it == views_.end()) return;
    bool was_current = current_ == it->second.get();
    // leave must come before the erase, which destroys the object current_ points to.
    if (was_current) current_->leave();
    if (was_current) current_ = nullptr;
    views_.erase(it);
    if (was_current) current_ = &get(name);
}

}  // namespace tessiva
