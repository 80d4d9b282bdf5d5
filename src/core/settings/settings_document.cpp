// The default document, loading the settings file and where it lives.

#include "core/settings/settings_document.h"

#include <algorithm>

#include "core/common/errors.h"
#include "core/common/utf8.h"
#include "core/settings/settings_file.h"
#include "core/layout/geometry.h"
#include "core/settings/document_members.h"
#include "core/settings/json_reader.h"
#include "core/settings/setting_values.h"

namespace tessiva {
namespace {

// Deeper nesting than any settings file needs; refusing it keeps the
// recursive copies and comparisons of the tree within the stack.
constexpr int kMaxNesting = 256;

// Counts brackets in the raw text without recursion, so the limit can be applied before any tree
// exists. Square and curly brackets count alike and mismatches are left to the parser;
// {"a":[1,"[["]} gives 2, because brackets inside strings are skipped.
int nesting_depth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and an escaped backslash does not hide the real closing quote.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

constexpr const char* kOpenQuote = "\xE2\x80\x9C";
constexpr const char* kCloseQuote = "\xE2\x80\x9D";

// A key in curly quotes; a very long one is cut (at a character boundary) so
// that the message stays readable.
std::string quoted(const std::string& text) {
    constexpr std::size_t kLongest = 60;
    std::size_t end = 0, characters = 0;
    while (end < text.size() && characters < kLongest) {
        const std::size_t length = utf8_sequence_length(text.data() + end, text.size() - end);
        // A reported length of 0 still advances one byte, so the loop ends on any input and that
        // byte counts as one character.
        end += length == 0 ? 1 : length;
        ++characters;
    }
    return kOpenQuote + text.substr(0, end) + (end < text.size() ? "\xE2\x80\xA6" : "") + kCloseQuote;
}

// nlohmann's messages start with an internal tag such as
// "[json.exception.parse_error.101] "; the rest is the useful part.
std::string without_tag(const char* what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        if (const auto end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

}  // namespace

TextPosition text_position(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPosition position;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((c & 0xC0) != 0x80) {  // a continuation byte is part of the character before it
            ++position.column;
        }
    }
    return position;
}

std::string json_error_sentence(std::string_view text, std::size_t byte) {
    const std::string_view blank = " \t\r\n";
    if (text.find_first_not_of(blank) == std::string_view::npos)
        return "The settings file is not valid JSON: it is empty.";
    // The parser counts bytes from 1 and reports the one it could not use;
    // past the end means the text stopped before the document did.
    const bool ended = byte > text.size();
    const TextPosition at = text_position(text, ended ? text.size() : (byte == 0 ? 0 : byte - 1));
    const std::string where = "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ".";
    if (ended) return "The settings file is not valid JSON: it ends early at " + where;
    return "The settings file is not valid JSON: something unexpected stands at " + where;
}

std::string repeated_key_sentence(const RepeatedKey& repeated) {
    const std::vector<JsonStep>& path = repeated.path;
    const std::string start = "The settings file names ";
    // The path leads to the object that holds the repeated key. A single named step "layouts"
    // therefore means that the key itself is a preset's name; a repeat deeper inside a preset has
    // a longer path and gets the general sentence below.
    if (path.size() == 1 && !path[0].index) {
        if (path[0].key == "layouts") return start + "the preset " + quoted(repeated.key) + " twice.";
        if (path[0].key == "archived_layouts")
            return start + "the archived preset " + quoted(repeated.key) + " twice.";
    }
    std::string sentence = start + quoted(repeated.key) + " twice";
    // An empty path, a repeat at the top level, adds nothing here. Array positions are stored from
    // 0 and shown from 1, so index 0 reads as "item 1".
    for (std::size_t i = 0; i < path.size(); ++i) {
        sentence += i == 0 ? " in " : " \xE2\x80\xBA ";
        sentence += path[i].index ? "item " + std::to_string(*path[i].index + 1) : quoted(path[i].key);
    }
    return sentence + ".";
}

Json defaults() { return default_document(); }

Json parse_settings_text(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        throw ConversionError("The settings file starts with a byte-order mark; it must be UTF-8 without one.");
    }
    // Must run before the parse, so that no tree deeper than the limit is ever built, copied or
    // destroyed.
    if (nesting_depth(text) > kMaxNesting) throw ConversionError("The settings file is nested too deeply.");
    ParsedJson parsed;
    try {
        parsed = parse_ordered_json(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw ConversionError(json_error_sentence(text, error.byte));
    } catch (const nlohmann::json::exception& error) {
        throw ConversionError("The settings file is not valid JSON: " + without_tag(error.what()) + ".");
    }
    // Looked at only after a complete parse, so text that is both malformed and repeats a key is
    // reported as malformed.
    if (parsed.repeated_key) throw ValidationError(repeated_key_sentence(*parsed.repeated_key));
    // A member of a local object is not moved implicitly on return; without the move the whole
    // tree would be copied.
    return std::move(parsed.tree);
}

Json load_config(const std::filesystem::path& path) {
    std::optional<std::string> bytes;
    try {
        // The read may return one byte beyond the limit, which is how the size check below
        // recognises a longer file. A file of exactly MAX_SETTINGS_BYTES is accepted.
        bytes = read_file_prefix(path, MAX_SETTINGS_BYTES);
    } catch (const OsError&) {
        // Windows says only "Access is denied." for a folder.
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored)) {
            throw ValidationError(std::string("The settings path ") + kOpenQuote + settings_path_text(path) +
                                  kCloseQuote + " names a folder, not a file.");
        }
        throw;
    }
    // Only a missing file gives the defaults. An existing empty file holds an empty string here
    // and fails in the parser as not valid JSON.
    if (!bytes) return defaults();
    if (bytes->size() > MAX_SETTINGS_BYTES) throw ValidationError("Settings file is too large.");
    return normalize_owned_config(parse_settings_text(*bytes));
}

std::filesystem::path default_config_path(const std::optional<std::filesystem::path>& local_app_data,
                                          const std::filesystem::path& home) {
    const std::filesystem::path& base = local_app_data ? *local_app_data : home;
    return base / "Velkorin" / "Tessiva" / "settings.json";
}

std::filesystem::path default_config_path() {
    const std::optional<std::filesystem::path> local = local_app_data_folder();
    // The home folder is looked up only when there is no local folder; the empty path passed
    // otherwise is never used.
    return default_config_path(local, local ? std::filesystem::path() : home_folder());
}

}  // namespace tessiva
