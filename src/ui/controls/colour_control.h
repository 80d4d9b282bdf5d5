#pragma once
// The colour rows of the settings view: an entry with "Set HEX" and
// "Choose…", then the four swatches. A valid colour is stored; anything
// else is refused with its sentence and nothing changes.

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "ui/controls/container.h"

namespace tessiva {

class FamilyControls;
class RoundedEntry;

// The system colour chooser, owned by the main window. Keeps the user's
// custom colours for as long as it lives.
class ColourChooser {
public:
    explicit ColourChooser(std::function<HWND()> owner) : owner_(std::move(owner)) {}
    // The picked colour as "#rrggbb", or nothing when cancelled.
    std::optional<std::string> choose(const std::string& current);

    static constexpr const wchar_t* kTitle = L"Choose any colour (RGB / custom colours)";

private:
    std::function<HWND()> owner_;
    std::array<COLORREF, 16> custom_{};
};

struct ColourRow {
    std::function<std::string()> current;  // the stored colour
    // Checks and stores a typed colour; throws ValidationError with the
    // colour sentence and changes nothing when it is not one.
    std::function<void(const std::string& text)> store;
    std::function<void(const std::string&)> error;
    ColourChooser* chooser = nullptr;
};

// Builds the two rows into p; returns the entry.
RoundedEntry& color_control(FamilyControls& controls, Container& p, ColourRow row);

}  // namespace tessiva
