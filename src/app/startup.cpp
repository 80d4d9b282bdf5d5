// The interface description lookup, the preview display and the start-up
// failure box.
#include <fstream>
#include <sstream>

#include "app/startup.h"

#include <windows.h>
#include "core/settings/settings_file.h"
#include "win/common/text_conversion.h"

namespace tessiva {

namespace {

constexpr const char* kMissingInterface = "The shared interface file is missing. Reinstall Tessiva.";

}  // namespace

std::string settings_load_failure_text(const std::filesystem::path& settings_path, const std::string& error_text) {
    std::string text = "Your saved settings could not be loaded. They have been left unchanged.\n\n" + error_text;
    const std::string path = settings_path_text(settings_path);
    // The search is for the exact spelling settings_path_text() gives; an error that writes the
    // path another way gets the sentence too, so the file is always named.
    if (error_text.find(path) == std::string::npos)
        text += "\n\nThe settings file is \xE2\x80\x9C" + path + "\xE2\x80\x9D.";
    return text;
}

void StartupFailure::report() const {
    if (already_shown) return;
    MessageBoxW(nullptr, widen(what()).c_str(), L"Tessiva", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

DisplayRecord preview_display() {
    DisplayRecord d;
    d.id = "Preview display";
    // The work area stops 40 pixels short of the screen's bottom edge, and scale 1 stands for 96
    // DPI.
    d.work = Rect{0, 0, 1920, 1040};
    d.screen = Rect{0, 0, 1920, 1080};
    d.scale = 1;
    d.primary = true;
    return d;
}

Json load_interface(const std::filesystem::path& program_folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The last candidate climbs two folders: for D:\work\build\bin it is
    // D:\work\shared\desktop-interface.json.
    fs::path candidates[] = {program_folder / "resources" / "family-interface.json",
                             program_folder / "family-interface.json",
                             program_folder.parent_path().parent_path() / "shared" / "desktop-interface.json"};
    for (const fs::path& path : candidates) {
        // With ec passed, a path that cannot be examined is skipped like an absent one instead of
        // throwing.
        if (!fs::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The first file found decides: one that exists but cannot be opened ends the search here,
        // without a try at the next candidate.
        if (!in && !in.eof()) throw StartupFailure(kMissingInterface, 1, false);
        try {
            Json parsed = Json::parse(text.str());
            // Valid JSON that is not an object, such as [], counts as damaged too. StartupFailure
            // is no Json::exception, so the catch below lets it pass.
            if (!parsed.is_object()) throw StartupFailure("The shared interface file is damaged. Reinstall Tessiva.", 1, false);
            return parsed;
        } catch (const Json::exception&) {
            throw StartupFailure("The shared interface file is damaged. Reinstall Tessiva.", 1, false);
        }
    }
    throw StartupFailure(kMissingInterface, 1, false);
}

}  // namespace tessiva
