// The App operations the settings view calls: start with Windows, the
// uninstaller, the action shortcuts, the key-capture dialog and the colour
// chooser.
#include "app/app.h"

#include "app/startup.h"

#include "app/app_native_services.h"
#include "core/settings/settings_document.h"
#include "ui/controls/colour_control.h"
#include "ui/controls/label.h"
#include "ui/dialogs/key_capture_dialog.h"
#include "win/installer_support/startup_registration.h"

namespace tessiva {

bool App::startup_enabled() { return tessiva::startup_enabled(); }

void App::startup(bool enabled) { tessiva::startup(enabled); }

std::filesystem::path App::program_folder() const { return options_.program_folder.value_or(executable_folder()); }

std::filesystem::path App::resource_folder() { return program_folder() / "resources"; }

bool App::uninstaller_available() {
    std::error_code ec;
    return std::filesystem::is_regular_file(program_folder() / "unins000.exe", ec);
}

void App::uninstall() {
    // The uninstaller asks this copy to quit (--quit, which waits for the
    // orderly shut-down) once the user has confirmed it; cancelled, it
    // leaves Tessiva running.
    start_uninstaller((program_folder() / "tessiva.exe").string());
}

std::optional<std::vector<std::string>> App::action_shortcuts(bool enabled) {
    if (!native_services_ || !native_services_->events()) return std::nullopt;
    return native_services_->events()->shortcuts(enabled);
}

std::optional<std::vector<std::string>> App::placement_shortcuts() {
    if (!native_services_ || !native_services_->events()) return std::nullopt;
    std::vector<PlacementHotKey> keys;
    if (settings().flag(Setting::keyboard_placement))
        keys = placement_hot_keys(settings().keys(Setting::zone_keys), settings().keys(Setting::next_zone_keys),
                                  settings().keys(Setting::previous_zone_keys));
    return native_services_->events()->placement_shortcuts(keys);
}

ColourChooser& App::colour_chooser() { return *colours_; }

void App::capture_binding(CaptureKind kind, Label& shown) {
    // A registered hot key never reaches the dialog: the placement keys are
    // let go while one of them is being chosen.
    const bool placement = placement_kind(kind) && !key_capture_->open();
    if (placement && native_services_ && native_services_->events())
        native_services_->events()->placement_shortcuts({});
    // Without Windows the key releases cannot be trusted to name the key.
    key_capture_->capture(kind, !native, [this, kind, &shown](const std::vector<int>& codes) {
        switch (kind) {
            case CaptureKind::activation: settings().set(Setting::activation, codes); break;
            case CaptureKind::preset_modifier: settings().set(Setting::preset_modifier, codes.front()); break;
            case CaptureKind::span: settings().set(Setting::span_key, codes.front()); break;
            case CaptureKind::zone_keys: settings().set(Setting::zone_keys, codes); break;
            case CaptureKind::next_zone: settings().set(Setting::next_zone_keys, codes); break;
            case CaptureKind::previous_zone: settings().set(Setting::previous_zone_keys, codes); break;
        }
        shown.set_text(KeyCapture(kind).binding_text(codes));
        relayout();
    });
    if (!placement) return;
    const auto failed = placement_shortcuts();
    if (failed && !failed->empty()) notice(unavailable_placement_shortcuts(*failed));
}

KeyCaptureDialog* App::key_capture_dialog() const { return key_capture_ ? key_capture_->dialog() : nullptr; }

}  // namespace tessiva
