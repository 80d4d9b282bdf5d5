#pragma once
// The dialogs of the preset operations: the text input for a preset name,
// the yes/no question and the choice of a preset kept from an earlier version.

#include <windows.h>

#include <functional>
#include <string>

#include "shell/ports/service_ports.h"
#include "ui/controls/control_factory.h"

namespace tessiva {

class ModalDialog;
class Rows;

class PresetDialogs final : public PresetDialogsPort {
public:
    using MessageBoxCall = std::function<int(const std::string& title, const std::string& text, UINT flags)>;
    PresetDialogs(FamilyControls& controls, Rows& rows, HWND owner, MessageBoxCall message_box)
        : controls_(controls), rows_(rows), owner_(owner), message_box_(std::move(message_box)) {}

    std::optional<std::string> ask_text(const std::string& title, const std::string& prompt,
                                        const std::string& initial, const TextCheck& check = {}) override;
    bool ask_yes_no(const std::string& title, const std::string& question) override;
    void choose_archived(const std::vector<std::string>& names,
                         const std::function<bool(const std::string&)>& restore) override;
    std::optional<std::filesystem::path> ask_export_path(const std::string& suggested_name) override;
    std::optional<std::filesystem::path> ask_import_path() override;

    // The modal dialog that is open, or null.
    ModalDialog* active() const { return active_; }

private:
    FamilyControls& controls_;
    Rows& rows_;
    HWND owner_;
    MessageBoxCall message_box_;
    ModalDialog* active_ = nullptr;
};

}  // namespace tessiva
