/*
 * Lays out widgets in two steps: sizes are asked for from the top node down, then place moves the
 * widgets to coordinates worked out from the same questions. The nodes cache no sizes, so after a
 * text change a new place call with the current width is enough. Column and Row own their child
 * nodes, while WidgetNode merely refers to a widget, which has to outlive it.
 */
#include "ui/controls/layout.h"

#include <algorithm>

namespace tessiva {

int WidgetNode::height_for(int width) { return widget_.natural(width).height; }

int WidgetNode::natural_width(int available_width) {
    return std::min(available_width, widget_.natural(available_width).width);
}

void WidgetNode::place(int x, int y, int width) {
    NaturalSize n = widget_.natural(width);
    // With width 100 and a natural width of 40, center gives left = x + 30 and right gives x + 60;
    // fill takes all 100. The height is the one reported for the full width.
    int w = align_ == Align::fill ? width : std::min(width, n.width);
    int left = x;
    if (align_ == Align::center) left = x + (width - w) / 2;
    if (align_ == Align::right) left = x + width - w;
    widget_.place(left, y, std::max(1, w), n.height);
}

LayoutNode& Column::add(std::unique_ptr<LayoutNode> node, int above, int below) {
    entries_.push_back({std::move(node), above, below});
    // The node lives on the heap, so this reference survives later growth of entries_, until
    // clear.
    return *entries_.back().node;
}

LayoutNode& Column::add(Widget& widget, Align align, int above, int below) {
    return add(std::make_unique<WidgetNode>(widget, align), above, below);
}

int Column::height_for(int width) {
    int h = 0;
    for (auto& e : entries_) h += e.above + e.node->height_for(width) + e.below;
    return h;
}

int Column::natural_width(int available_width) {
    int w = 0;
    for (auto& e : entries_) w = std::max(w, e.node->natural_width(available_width));
    return w;
}

void Column::place(int x, int y, int width) {
    for (auto& e : entries_) {
        y += e.above;
        e.node->place(x, y, width);
        y += e.node->height_for(width) + e.below;
    }
}

LayoutNode& Row::add(std::unique_ptr<LayoutNode> node, bool share, int left, int right) {
    entries_.push_back({std::move(node), share, left, right});
    return *entries_.back().node;
}

LayoutNode& Row::add(Widget& widget, bool share, int left, int right, Align align) {
    return add(std::make_unique<WidgetNode>(widget, align), share, left, right);
}

// Fixed entries are measured first, left to right, and shared ones split the rest, with leftover
// pixels going to the first of them. For width 101, with 30 taken by fixed widths and margins and
// two shared entries, rest is 71, each 35 and extra 1, giving 36 and 35.
std::vector<int> Row::widths(int width) {
    std::vector<int> out(entries_.size(), 0);
    int fixed = 0;
    int shared = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto& e = entries_[i];
        fixed += e.left + e.right;
        if (e.share) {
            ++shared;
        } else {
            out[i] = e.node->natural_width(std::max(1, width - fixed));
            fixed += out[i];
        }
    }
    if (shared > 0) {
        int rest = std::max(0, width - fixed);
        int each = rest / shared;
        int extra = rest - each * shared;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].share) continue;
            out[i] = each + (extra > 0 ? 1 : 0);
            if (extra > 0) --extra;
        }
    }
    return out;
}

int Row::height_for(int width) {
    auto w = widths(width);
    int h = 0;
    // A shared entry can end up with width 0 when the row is too narrow; its node is still asked
    // with at least 1.
    for (size_t i = 0; i < entries_.size(); ++i) h = std::max(h, entries_[i].node->height_for(std::max(1, w[i])));
    return h;
}

int Row::natural_width(int available_width) {
    auto w = widths(available_width);
    int total = 0;
    for (size_t i = 0; i < entries_.size(); ++i) total += entries_[i].left + w[i] + entries_[i].right;
    return std::min(available_width, total);
}

void Row::place(int x, int y, int width) {
    auto w = widths(width);
    int row_height = height_for(width);
    bool any_shared = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.share; });
    int left = x;
    // Shared entries already use up the remaining width, so only a row without them has space to
    // align.
    if (!any_shared) {
        int total = natural_width(width);
        if (align_ == Align::center) left = x + (width - total) / 2;
        if (align_ == Align::right) left = x + width - total;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto& e = entries_[i];
        left += e.left;
        int h = e.node->height_for(std::max(1, w[i]));
        // Entries are centred vertically in the row.
        e.node->place(left, y + (row_height - h) / 2, std::max(1, w[i]));
        left += w[i] + e.right;
    }
}

}  // namespace tessiva
