#pragma once
// The pill-shaped row of theme buttons. Each button is a real push button
// showing only its glyph, with the theme's label as its text and as a
// tooltip while the pointer rests on it. The focused button shows a round
// ring that follows its glyph: round its edge, or, on the selected glyph's
// full disc, inside it in the ink colour.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/raster/raster.h"
#include "ui/controls/focus_ring.h"
#include "ui/controls/picture_bitmap.h"
#include "ui/controls/owner_drawn_button.h"

namespace tessiva {

class ThemeButton;

// What a picker shows: the pill and, per theme, its glyph blended into the
// part of the pill its button covers.
struct ThemePickerPictures {
    PictureBitmap pill;
    std::vector<PictureBitmap> glyphs;
};

class ThemePicker : public Widget {
public:
    ThemePicker(UiContext& ui, HWND parent, const std::vector<std::string>& themes, const std::string& current,
                const std::string& background, std::function<void(const std::string&)> choose);
    ~ThemePicker() override;
    // The same themes, selection and background under the same parent: only
    // the action is new.
    bool reuse(UiContext& ui, HWND parent, const std::vector<std::string>& themes, const std::string& current,
               const std::string& background, const std::function<void(const std::string&)>& choose);

    const std::vector<std::unique_ptr<ThemeButton>>& buttons() const { return buttons_; }
    NaturalSize natural(int available_width) override { return {width_, height_}; }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    int width_, height_;
    std::vector<std::string> themes_;
    std::string current_, background_;
    std::shared_ptr<const ThemePickerPictures> pictures_;
    std::vector<std::unique_ptr<ThemeButton>> buttons_;
};

class ThemeButton : public OwnerDrawnButton {
public:
    // glyph: held by the picker's pictures, which outlive the button.
    // bounds: its slot on the pill; selected: its glyph is the full disc.
    ThemeButton(UiContext& ui, HWND parent, const std::string& theme, const std::string& label,
                const PictureBitmap& glyph, RECT bounds, bool selected, std::function<void()> command);
    ~ThemeButton() override;

    const std::string& theme() const { return theme_; }
    std::string text() const;
    void invoke();
    void set_command(std::function<void()> command) { command_ = std::move(command); }
    // Shows another glyph and selection (the theme or the pick changed).
    void restyle(const PictureBitmap& glyph, bool selected);
    // Where the focus ring is drawn (button client coordinates); absent
    // without the focus.
    std::optional<RECT> focus_ring() const;
    // One of a group: the current theme's button is the checked one.
    std::optional<AccessibleInfo> accessible_info() const override;

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void draw(const DRAWITEMSTRUCT& item) override;
    void clicked() override { invoke(); }

    std::string theme_, label_;
    bool selected_;
    int ring_inset_;
    FocusRing ring_;
    const PictureBitmap* glyph_;
    std::function<void()> command_;
    bool focused_ = false;
    bool tracking_ = false;
};

}  // namespace tessiva
