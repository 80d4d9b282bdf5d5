/*
 * Holds what the controls share: fonts, colours, the one tooltip and a guard that turns exceptions
 * into reports. font_spec reads the interface data and scales the size, and font turns such a spec
 * into a cached handle. Missing font or size entries throw ConversionError instead of falling back
 * to a default.
 */
#include "ui/ui_context.h"

#include "core/errors.h"
#include "imaging/color.h"
#include "ui/tooltip.h"
#include "win/text_conversion.h"

namespace tessiva {

UiContext::UiContext(HINSTANCE instance, const Json& interface, UiHost& host)
    : instance_(instance), interface_(interface), host_(host) {}

UiContext::~UiContext() = default;

void UiContext::show_tooltip(HWND control, const std::string& text) {
    // The old tooltip is destroyed before the new one is made, so two never exist together.
    hide_tooltip();
    tooltip_ = std::make_unique<Tooltip>(*this, tooltip_owner_, control, text);
}

void UiContext::hide_tooltip() { tooltip_.reset(); }

double type_size(const Json& interface, const std::string& role) {
    auto type = interface.find("type");
    // Each test guards the next, so the lookup by role runs only on an object that has it.
    if (type == interface.end() || !type->is_object() || !type->contains(role) || !(*type)[role].is_number())
        throw ConversionError("The interface file lacks type." + role + ".");
    return (*type)[role].get<double>();
}

FontSpec UiContext::font_spec(const std::string& role, bool bold, bool underline) const {
    auto family = interface_.find("font");
    if (family == interface_.end() || !family->is_string())
        throw ConversionError("The interface file lacks font.");
    return FontSpec{family->get<std::string>(), px(type_size(interface_, role)), bold, underline};
}

HFONT UiContext::font(const FontSpec& spec) {
    auto it = fonts_.find(spec);
    if (it != fonts_.end()) return it->second.get();
    std::wstring family = widen(spec.family);
    // The minus makes CreateFontW match the pixels against the character height, not the cell
    // height.
    HFONT f = CreateFontW(-spec.pixels, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, spec.underline ? TRUE : FALSE,
                          FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, family.c_str());
    if (!f) f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    auto [inserted, ok] = fonts_.emplace(spec, FontHandle(f));
    // The cache owns the handle, so callers must not delete it.
    return inserted->second.get();
}

ControlColors UiContext::control_colors() const {
    return ControlColors{parse_hex_color(palette.BG), parse_hex_color(palette.CARD), parse_hex_color(palette.FG),
                         parse_hex_color(palette.MUTED), parse_hex_color(palette.BORDER)};
}

// Because of noexcept, an exception thrown by report_error itself ends the program.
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
