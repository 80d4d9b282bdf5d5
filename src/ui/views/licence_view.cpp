/*
 * Shows the licence text read from disk above a fixed credits paragraph; the file is read before
 * the first row is added, so a failed read leaves the body empty.
 */
#include "ui/views/licence_view.h"

#include <fstream>
#include <sstream>

#include "core/common/errors.h"
#include "ui/views/rows.h"
#include "ui/views/settings_operations.h"

namespace tessiva {

const char* const kCredits =
    "The themed controls were adapted from a sibling application by the same maker. Tessiva is built on the Win32 "
    "interface of Windows, which is its GUI toolkit and tray-icon component, with its own imaging code using zlib, "
    "nlohmann/json for settings and the GCC and MinGW-w64 runtime; each keeps its own notice, included in the "
    "download in the notices folder beside this licence.";

std::string read_licence(const std::filesystem::path& file) {
    // Binary mode keeps the stored line endings, which text mode would translate on Windows.
    std::ifstream in(file, std::ios::binary);
    // A locked or unreadable file gives the same code 2 as a missing one.
    if (!in) throw OsError(2, "The licence file " + file.string() + " could not be read.");
    std::ostringstream text;
    // For an empty file this sets the fail state of text, and str() still returns an empty string.
    text << in.rdbuf();
    return text.str();
}

LicenceView::LicenceView(ViewContext& context) : context_(context), operations_(context.settings) {}

void LicenceView::build(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    const std::string text = read_licence(operations_.resource_folder() / "LICENSE");
    body.column.add(rows.label(body, "Licence", "title"), Align::fill);
    body.column.add(rows.label(body, text, "label", false, c._px(590)), Align::fill, c._px(12));
    body.column.add(rows.label(body, kCredits, "label", false, c._px(590)), Align::fill, c._px(12));
}

}  // namespace tessiva
