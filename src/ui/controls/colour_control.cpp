#include "ui/controls/colour_control.h"

#include <commdlg.h>

#include <memory>

#include "core/common/errors.h"
#include "shell/settings_views/colour_text.h"
#include "ui/controls/control_factory.h"
#include "ui/controls/focus_return.h"

namespace tessiva {

namespace {

UINT_PTR CALLBACK chooser_hook(HWND dialog, UINT message, WPARAM, LPARAM) {
    // CHOOSECOLORW has no field for a title, so the hook sets it once the dialog exists. Returning
    // 0 leaves each message to the dialog's own handling.
    if (message == WM_INITDIALOG) SetWindowTextW(dialog, ColourChooser::kTitle);
    return 0;
}

}  // namespace

std::optional<std::string> ColourChooser::choose(const std::string& current) {
    const Rgb rgb = colour_rgb(current);
    CHOOSECOLORW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner_ ? owner_() : nullptr;
    request.rgbResult = RGB(rgb.r, rgb.g, rgb.b);
    request.lpCustColors = custom_.data();
    request.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR | CC_ENABLEHOOK;
    request.lpfnHook = chooser_hook;
    FocusReturn back;
    const BOOL picked = ChooseColorW(&request);
    back.restore();
    if (!picked) return std::nullopt;
    return to_hex(Rgb{GetRValue(request.rgbResult), GetGValue(request.rgbResult), GetBValue(request.rgbResult)});
}

RoundedEntry& color_control(FamilyControls& controls, Container& p, ColourRow row) {
    auto state = std::make_shared<ColourRow>(std::move(row));
    RoundedEntry& entry = controls._entry(p, state->current(), 10);
    RoundedEntry* shown = &entry;
    auto apply = [state, shown](const std::string& text) {
        try {
            state->store(text);
        } catch (const ValidationError& refused) {
            if (state->error) state->error(refused.what());
            return;
        }
        shown->set_text(state->current());
    };
    entry.on_return = [apply, shown] { apply(shown->text()); };

    auto first = std::make_unique<Row>();
    first->add(entry, false, 0, controls._px(8));
    first->add(controls._button(p, "Set HEX", [apply, shown] { apply(shown->text()); }), false, 0, controls._px(8));
    first->add(controls._button(p, "Choose\xE2\x80\xA6",
                                [apply, state] {
                                    if (!state->chooser) return;
                                    if (auto picked = state->chooser->choose(state->current())) apply(*picked);
                                }),
               false);
    p.column.add(std::move(first), controls._px(4), controls._px(4));

    auto swatches = std::make_unique<Row>();
    for (const auto& [caption, colour] : kColourSwatches) {
        const std::string value = colour;
        swatches->add(controls._button(p, caption, [apply, value] { apply(value); }, true, true), false, 0,
                      controls._px(8));
    }
    p.column.add(std::move(swatches), 0, controls._px(4));
    return entry;
}

}  // namespace tessiva
