/*
 * Turns the palette, the scale and the interface file's type sizes into fonts, text sizes and
 * control pictures, and remembers the results in maps. Keys carry palette colours or scaled pixel
 * sizes, so a change in one of these misses the old entry and builds a new one beside it. The
 * context also holds the single tooltip, and its guarded method is the barrier between callbacks
 * that throw and Windows.
 */
#include "ui/controls/ui_context.h"

#include "core/common/errors.h"
#include "imaging/raster/color.h"
#include "ui/controls/check_button.h"
#include "ui/controls/slider.h"
#include "ui/controls/theme_picker.h"
#include "imaging/raster/raster_ops.h"
#include "ui/controls/tooltip.h"
#include "win/common/text_conversion.h"

namespace tessiva {

UiContext::UiContext(HINSTANCE instance, const Json& interface, UiHost& host)
    : instance_(instance), interface_(interface), host_(host) {}

// Defined here because destroying the tooltip needs its complete type, which the header only
// declares. The reset takes its window down while the fonts and caches still exist.
UiContext::~UiContext() {
    tooltip_.reset();
}

// Empty text is measured as one space to get a line's height and then given width 0, so an empty
// label still takes up a line.
SIZE UiContext::measure(const FontSpec& spec, const std::wstring& text, int wrap) {
    MeasureKey key{spec, text, wrap};
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    if (!measure_dc_) measure_dc_.reset(CreateCompatibleDC(nullptr));
    // With word breaks, DT_CALCRECT uses this width as the limit and writes back the real extent:
    // narrower for short text, wider when one word alone exceeds wrap.
    RECT rc{0, 0, wrap, 0};
    {
        SelectedObject selected(measure_dc_.get(), font(spec));
        UINT format = DT_CALCRECT | DT_NOPREFIX | (wrap > 0 ? DT_WORDBREAK | DT_LEFT | DT_EXPANDTABS : DT_SINGLELINE);
        DrawTextW(measure_dc_.get(), text.empty() ? L" " : text.c_str(), -1, &rc, format);
    }
    SIZE size{text.empty() ? 0 : rc.right - rc.left, rc.bottom - rc.top};
    // Texts change rarely (status lines, button texts); keep the memo small anyway.
    if (measured_.size() > 4096) measured_.clear();
    // Clearing comes before the insert, so the newest size survives: the map grows to 4097
    // entries, then the next new text empties it and leaves one.
    measured_.emplace(std::move(key), size);
    return size;
}

// The old tooltip goes before the new one is made, so two never show together, and if construction
// throws none is left. The owner is read at this moment, so set_tooltip_owner has to come first.
void UiContext::show_tooltip(HWND control, const std::string& text) {
    hide_tooltip();
    tooltip_ = std::make_unique<Tooltip>(*this, tooltip_owner_, control, text);
}

void UiContext::hide_tooltip() { tooltip_.reset(); }

std::shared_ptr<const CheckBitmaps> UiContext::check_bitmaps(const std::string& background) {
    auto key = std::make_tuple(background, palette.BORDER, palette.FG, px(20));
    if (auto it = checks_.find(key); it != checks_.end()) return it->second;
    CheckBoxPictures pictures = check_box_pictures(ui_scale, parse_hex_color(background), control_colors());
    auto made = std::make_shared<CheckBitmaps>();
    made->unchecked = PictureBitmap(pictures.unchecked);
    made->checked = PictureBitmap(pictures.checked);
    checks_.emplace(key, made);
    return made;
}

std::shared_ptr<const SliderLook> UiContext::slider_look(const std::string& background) {
    auto key = std::make_tuple(background, palette.BORDER, palette.FG, px(24));
    if (auto it = slider_looks_.find(key); it != slider_looks_.end()) return it->second;
    SliderPictures pictures = slider_pictures(ui_scale, parse_hex_color(background), control_colors());
    auto made = std::make_shared<SliderLook>();
    // The number is the count of looks registered so far: Family0, then Family1. Names stay unique
    // because entries are not removed, and a repeated key returns above with its old name.
    made->name = "Family" + std::to_string(slider_looks_.size()) + ".Horizontal.TScale";
    made->thumb = PictureBitmap(pictures.thumb);
    made->thumb_focused = PictureBitmap(pictures.thumb_focused);
    made->track = PictureBitmap(pictures.track);
    slider_looks_.emplace(key, made);
    return made;
}

std::shared_ptr<const ThemePickerPictures> UiContext::theme_picker_pictures(const std::vector<std::string>& themes,
                                                                            const std::string& current,
                                                                            const std::string& background) {
    // The theme list and the selection are part of the key, so choosing another theme makes a new
    // set. px(1000) stands for the scale in fine steps: scales 1 and 1.5 give 1000 and 1500.
    PickerKey key{themes, current, background,
                  palette.BG + palette.CARD + palette.FG + palette.MUTED + palette.BORDER, px(1000)};
    if (auto it = pickers_.find(key); it != pickers_.end()) return it->second;
    const ControlColors colors = control_colors();
    const Image pill = theme_pill(static_cast<int>(themes.size()), ui_scale, parse_hex_color(background), colors);
    auto made = std::make_shared<ThemePickerPictures>();
    made->pill = PictureBitmap(pill);
    for (size_t i = 0; i < themes.size(); ++i) {
        // Each glyph is made against the piece of pill under its own slot, so glyph i belongs at
        // slot i and would carry the wrong backdrop elsewhere.
        const Image backdrop = crop(pill, theme_picker_slot(static_cast<int>(i), ui_scale));
        made->glyphs.emplace_back(_theme_image(themes[i], themes[i] == current, &backdrop, colors, ui_scale));
    }
    pickers_.emplace(std::move(key), made);
    return made;
}

double type_size(const Json& interface, const std::string& role) {
    auto type = interface.find("type");
    // The tests run left to right, so the role is looked up only once type is known to be an
    // object that contains it.
    if (type == interface.end() || !type->is_object() || !type->contains(role) || !(*type)[role].is_number())
        throw ConversionError("The interface file lacks type." + role + ".");
    return (*type)[role].get<double>();
}

// The size is scaled here, so the spec holds final pixels and the font cache needs no scale in its
// key.
FontSpec UiContext::font_spec(const std::string& role, bool bold, bool underline) const {
    auto family = interface_.find("font");
    if (family == interface_.end() || !family->is_string())
        throw ConversionError("The interface file lacks font.");
    return FontSpec{family->get<std::string>(), px(type_size(interface_, role)), bold, underline};
}

// The cache owns the handle: callers must not delete it, and it stays valid as long as the
// context, since no font is evicted.
HFONT UiContext::font(const FontSpec& spec) {
    auto it = fonts_.find(spec);
    if (it != fonts_.end()) return it->second.get();
    std::wstring family = widen(spec.family);
    // A negative height asks for the character height without internal leading; a positive one
    // would mean the whole cell and give smaller letters.
    HFONT f = CreateFontW(-spec.pixels, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, spec.underline ? TRUE : FALSE,
                          FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, family.c_str());
    // The fallback is stored under the same spec, so a font that failed once is not tried again.
    if (!f) f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    auto [inserted, ok] = fonts_.emplace(spec, UniqueFont(f));
    return inserted->second.get();
}

ControlColors UiContext::control_colors() const {
    return ControlColors{parse_hex_color(palette.BG), parse_hex_color(palette.CARD), parse_hex_color(palette.FG),
                         parse_hex_color(palette.MUTED), parse_hex_color(palette.BORDER)};
}

void UiContext::apply_window_icons(HWND top_level) const {
    // A null icon is skipped, because sending it would take away the icon the window has.
    if (big_icon_) SendMessageW(top_level, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_));
    if (small_icon_) SendMessageW(top_level, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
}

// An empty function also ends up here, as std::bad_function_call. Anything not derived from
// std::exception is replaced by a general error, since the host takes only that type.
void UiContext::guarded(const std::function<void()>& action) const noexcept {
    try {
        action();
    } catch (const std::exception& e) {
        host_.report_error(e);
    } catch (...) {
        host_.report_error(std::runtime_error("Unexpected error."));
    }
}

}  // namespace tessiva
