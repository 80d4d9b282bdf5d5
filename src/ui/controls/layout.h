#pragma once
// A small layout helper for the rows and cards of the views: columns stack
// their entries with spacing above and below, rows share their width, and
// every leaf is a widget that reports its natural size.

#include <memory>
#include <vector>

#include "ui/controls/widget.h"

namespace tessiva {

class LayoutNode {
public:
    virtual ~LayoutNode() = default;
    virtual int height_for(int width) = 0;
    // The natural width when nothing stretches it.
    virtual int natural_width(int available_width) = 0;
    // Client coordinates of the window the node's widgets live in.
    virtual void place(int x, int y, int width) = 0;
};

enum class Align { fill, left, center, right };

class WidgetNode : public LayoutNode {
public:
    WidgetNode(Widget& widget, Align align) : widget_(widget), align_(align) {}
    int height_for(int width) override;
    int natural_width(int available_width) override;
    void place(int x, int y, int width) override;

private:
    Widget& widget_;
    Align align_;
};

class SpacerNode : public LayoutNode {
public:
    explicit SpacerNode(int height) : height_(height) {}
    int height_for(int) override { return height_; }
    int natural_width(int) override { return 0; }
    void place(int, int, int) override {}

private:
    int height_;
};

class Column : public LayoutNode {
public:
    LayoutNode& add(std::unique_ptr<LayoutNode> node, int above = 0, int below = 0);
    LayoutNode& add(Widget& widget, Align align = Align::fill, int above = 0, int below = 0);
    int height_for(int width) override;
    int natural_width(int available_width) override;
    void place(int x, int y, int width) override;
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::unique_ptr<LayoutNode> node;
        int above;
        int below;
    };
    std::vector<Entry> entries_;
};

// Entries either keep their natural width or share what is left equally.
// Without shared entries the row's content is aligned as a group.
class Row : public LayoutNode {
public:
    explicit Row(Align group_align = Align::left) : align_(group_align) {}
    LayoutNode& add(std::unique_ptr<LayoutNode> node, bool share, int left = 0, int right = 0);
    LayoutNode& add(Widget& widget, bool share, int left = 0, int right = 0, Align align = Align::fill);
    int height_for(int width) override;
    int natural_width(int available_width) override;
    void place(int x, int y, int width) override;

private:
    struct Entry {
        std::unique_ptr<LayoutNode> node;
        bool share;
        int left;
        int right;
    };
    std::vector<int> widths(int width);
    std::vector<Entry> entries_;
    Align align_;
};

}  // namespace tessiva
