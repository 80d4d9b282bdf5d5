#pragma once
// The licence view: the LICENSE file shipped in the resource folder, read
// again each time the view is built, and a short credits paragraph.

#include <filesystem>
#include <string>

#include "ui/views/view.h"
#include "ui/views/view_context.h"

namespace tessiva {

class SettingsOperations;

// The credits paragraph: what the program is built with.
extern const char* const kCredits;

// The whole file as UTF-8 text, exactly as stored.
// Throws OsError when it cannot be read.
std::string read_licence(const std::filesystem::path& file);

class LicenceView final : public View {
public:
    explicit LicenceView(ViewContext& context);
    void build(Container& body) override;

private:
    ViewContext& context_;
    SettingsOperations& operations_;
};

}  // namespace tessiva
