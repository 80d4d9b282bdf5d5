#pragma once
// A card: a window showing a rounded surface, holding its content in a
// column inset from the edges. The surface is redrawn only when the card's
// pixel size changes.

#include <memory>
#include <string>

#include "ui/controls/layout.h"
#include "ui/controls/picture_bitmap.h"
#include "ui/controls/widget.h"

namespace tessiva {

// The corner box of a card's nine-slice drawing: the radius with room for
// the outline and the reach of the reducing filter.
int card_corner(double radius);

class RoundedCard : public Widget {
public:
    // Colours are the palette's as the card is made.
    RoundedCard(UiContext& ui, HWND parent, std::string backdrop, std::string surface, std::string edge, double radius,
                int inset);

    // A card under the same parent, emptied for new content; it takes on the look.
    bool reuse(UiContext& ui, HWND parent, const std::string& backdrop, const std::string& surface,
               const std::string& edge, double radius, int inset);
    Column& content() { return content_; }
    const std::string& surface() const { return surface_; }
    int inset() const { return inset_; }
    int redraws() const { return redraws_; }

    NaturalSize natural(int available_width) override;
    // Places the card and lays out its content.
    void arrange(int x, int y, int width);

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    std::string backdrop_, surface_, edge_;
    double radius_;
    int inset_;
    Column content_;
    PictureBitmap picture_;
    std::shared_ptr<const Image> source_;
    const Image* source_image_ = nullptr;
    int drawn_w_ = -1, drawn_h_ = -1;
    int redraws_ = 0;
};

// The layout node of a card.
class CardNode : public LayoutNode {
public:
    explicit CardNode(RoundedCard& card) : card_(card) {}
    int height_for(int width) override { return card_.natural(width).height; }
    int natural_width(int available_width) override { return available_width; }
    void place(int x, int y, int width) override { card_.arrange(x, y, width); }

private:
    RoundedCard& card_;
};

}  // namespace tessiva
