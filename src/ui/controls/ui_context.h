#pragma once
// What every control shares: the palette, the scale, the font cache and the
// host's error and focus hooks. One per main window; controls keep a
// reference to it for their whole life.

#include <windows.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/common/json.h"
#include "imaging/pictures/control_pictures.h"
#include "imaging/pictures/rounded_surface.h"
#include "ui/controls/accessible_object.h"
#include "ui/controls/focus_ring.h"
#include "ui/controls/paint_buffer.h"
#include "ui/controls/palette.h"
#include "win/common/win_handles.h"

namespace tessiva {

class Tooltip;
struct CheckBitmaps;
struct SliderLook;
struct ThemePickerPictures;

// Implemented by the application object.
class UiHost {
public:
    virtual ~UiHost() = default;
    // The callback error hook: an error escaped an interface action.
    virtual void report_error(const std::exception& error) noexcept = 0;
    // A control took the keyboard focus (for focus reveal).
    virtual void control_focused(HWND control) noexcept = 0;
};

class UiContext {
public:
    UiContext(HINSTANCE instance, const Json& interface, UiHost& host);
    ~UiContext();

private:
    // First made and last gone: the controls' accessible objects live in it.
    ComApartment apartment_;

public:

    HINSTANCE instance() const { return instance_; }
    const Json& interface() const { return interface_; }
    UiHost& host() const { return host_; }

    Palette palette;
    double ui_scale = 1;

    int px(double value) const { return scaled_px(value, ui_scale); }

    // The type role's font at the current scale. Cached for the whole run.
    FontSpec font_spec(const std::string& role = "body", bool bold = false, bool underline = false) const;
    HFONT font(const FontSpec& spec);
    HFONT font(const std::string& role = "body", bool bold = false, bool underline = false) {
        return font(font_spec(role, bold, underline));
    }

    // The extent of text in a font: one line when wrap is 0, else wrapped
    // at wrap pixels (left-justified, word breaks). Remembered, because the
    // layout asks for the same sizes many times and a device context round
    // trip is dear under some systems.
    SIZE measure(const FontSpec& spec, const std::wstring& text, int wrap = 0);

    // The keyboard-focus ring of the list, the map and the theme buttons, in
    // the text colour; thickness and corner radius in design pixels.
    FocusRingStyle focus_ring_style(double radius, double thickness = 2) const {
        return {palette.FG, px(thickness), double(px(radius))};
    }

    // The surface pictures shared by every widget.
    SurfaceCache& surfaces() { return surfaces_; }

    // The back buffer the controls paint through in turn.
    PaintBuffer& paint_buffer() { return paint_buffer_; }
    // The palette as the picture functions take it.
    ControlColors control_colors() const;

    // The check box pictures for checks on this background, in the current
    // palette and scale; made once per key.
    std::shared_ptr<const CheckBitmaps> check_bitmaps(const std::string& background);
    // The slider look registered for (background, BORDER, FG, size); the
    // first request for a key registers it under the next "Family" number.
    std::shared_ptr<const SliderLook> slider_look(const std::string& background);
    std::size_t slider_looks() const { return slider_looks_.size(); }
    // The pill and glyphs of a theme picker for these themes with `current`
    // selected, on this background, in the current palette and scale; made
    // once per key, so a page built again draws nothing.
    std::shared_ptr<const ThemePickerPictures> theme_picker_pictures(const std::vector<std::string>& themes,
                                                                     const std::string& current,
                                                                     const std::string& background);

    // The program icon for every top-level window (owned by the host, which
    // outlives the windows); apply_window_icons hands it to one.
    void set_window_icons(HICON big, HICON small) {
        big_icon_ = big;
        small_icon_ = small;
    }
    void apply_window_icons(HWND top_level) const;

    // The one tooltip, owned by the main window.
    void set_tooltip_owner(HWND owner) { tooltip_owner_ = owner; }
    void show_tooltip(HWND control, const std::string& text);
    void hide_tooltip();
    const Tooltip* tooltip() const { return tooltip_.get(); }

    // Runs an action, handing any error to the host instead of letting it
    // reach Windows.
    void guarded(const std::function<void()>& action) const noexcept;

private:
    HINSTANCE instance_;
    HICON big_icon_ = nullptr;
    HICON small_icon_ = nullptr;
    const Json& interface_;
    UiHost& host_;
    std::map<FontSpec, UniqueFont> fonts_;
    struct MeasureKey {
        FontSpec font;
        std::wstring text;
        int wrap;
        friend auto operator<=>(const MeasureKey&, const MeasureKey&) = default;
    };
    std::map<MeasureKey, SIZE> measured_;
    UniqueMemoryDc measure_dc_;
    std::map<std::tuple<std::string, std::string, std::string, int>, std::shared_ptr<const CheckBitmaps>> checks_;
    std::map<std::tuple<std::string, std::string, std::string, int>, std::shared_ptr<const SliderLook>>
        slider_looks_;
    struct PickerKey {
        std::vector<std::string> themes;
        std::string current, background;
        std::string colours;
        int size;
        friend auto operator<=>(const PickerKey&, const PickerKey&) = default;
    };
    std::map<PickerKey, std::shared_ptr<const ThemePickerPictures>> pickers_;
    SurfaceCache surfaces_;
    PaintBuffer paint_buffer_;
    HWND tooltip_owner_ = nullptr;
    std::unique_ptr<Tooltip> tooltip_;
};

// Pixel size of a type role in the interface file (design pixels).
double type_size(const Json& interface, const std::string& role);

}  // namespace tessiva
