#pragma once
// Finding the controls of a page or dialog by kind and text, in the order
// they were made (which is the order they are shown).

#include <string>
#include <vector>

#include "ui/controls/check_button.h"
#include "ui/controls/container.h"
#include "ui/controls/label.h"
#include "ui/controls/rounded_button.h"
#include "ui/controls/rounded_field.h"
#include "ui/controls/slider.h"

namespace tessiva::testing {

// Texts of labels, buttons and check boxes, in order.
inline std::vector<std::string> texts_of(const WidgetStore& store) {
    std::vector<std::string> out;
    for (const auto& w : store.widgets()) {
        if (auto* b = dynamic_cast<RoundedButton*>(w.get())) out.push_back(b->text());
        if (auto* l = dynamic_cast<Label*>(w.get())) out.push_back(l->text());
        if (auto* c = dynamic_cast<CheckButton*>(w.get())) out.push_back(c->text());
    }
    return out;
}

// All widgets of a kind, in order.
template <class W>
std::vector<W*> all_of(const WidgetStore& store) {
    std::vector<W*> out;
    for (const auto& w : store.widgets())
        if (auto* found = dynamic_cast<W*>(w.get())) out.push_back(found);
    return out;
}

// The widget of a kind with that text; the n-th one when several have it.
template <class W>
W* with_text(const WidgetStore& store, const std::string& text, int n = 0) {
    for (W* w : all_of<W>(store))
        if (w->text() == text && n-- == 0) return w;
    return nullptr;
}

// The first widget of a kind made after the widget with that text.
template <class W, class After>
W* after(const WidgetStore& store, const std::string& text, int n = 0) {
    bool seen = false;
    for (const auto& w : store.widgets()) {
        if (!seen) {
            if (auto* a = dynamic_cast<After*>(w.get()); a && a->text() == text && n-- == 0) seen = true;
            continue;
        }
        if (auto* found = dynamic_cast<W*>(w.get())) return found;
    }
    return nullptr;
}

// Checks that every expected text appears, in this order.
inline ::testing::AssertionResult in_order(const std::vector<std::string>& texts,
                                           const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const auto& text : expected) {
        std::size_t found = at;
        while (found < texts.size() && texts[found] != text) ++found;
        if (found == texts.size())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << text << "\"";
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tessiva::testing
