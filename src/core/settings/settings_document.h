#pragma once
// The settings document: defaults, loading with validation and migration of
// older schemas, and the checks that views use before they store a value.

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/common/json.h"

namespace tessiva {

inline constexpr std::string_view VERSION = "1.0.0";
inline constexpr int MAX_PRESETS = 9;
inline constexpr std::size_t MAX_SETTINGS_BYTES = 1048576;

// A fresh default document (a new copy on every call).
Json defaults();

// The normalised document in `path`, or `defaults()` when there is no file.
// Throws ValidationError (also for a folder in the file's place),
// ConversionError (not JSON, values of an impossible kind) or OsError; never
// writes the file.
Json load_config(const std::filesystem::path& path);

// Parses settings text: refuses a byte-order mark and overly deep nesting,
// and reports malformed JSON as a ConversionError. An object that names a
// key twice is refused with a ValidationError saying where: a save would keep
// only one of the two values.
Json parse_settings_text(std::string_view text);

struct RepeatedKey;
// The sentence for a key that the settings file names twice.
std::string repeated_key_sentence(const RepeatedKey& repeated);

// Line and column (both from 1, columns in characters) of a byte offset.
struct TextPosition {
    int line = 1;
    int column = 1;
};
TextPosition text_position(std::string_view text, std::size_t offset);

// The sentence for malformed settings text, given the parser's 1-based
// position of the byte it could not use.
std::string json_error_sentence(std::string_view text, std::size_t byte);

// A new normalised document; `document` is not changed.
Json normalize_config(const Json& document);

// A new validated layout record.
Json validate_layout(const Json& layout);

// The value as a real number within low..high (inclusive).
double number(const Json& value, double low, double high, std::string_view name);

// "#rrggbb" in lower case.
std::string color(const Json& value);

// Two reals in 0..1.
Json target_point(const Json& value);

// A Windows virtual-key code, 8..254.
int virtual_key(const Json& value);

// False for false, null, zero, "", [] and {}; true otherwise.
bool truthy(const Json& value);

// <local application data>/Velkorin/Tessiva/settings.json, with the home
// folder standing in when there is no local application data folder.
std::filesystem::path default_config_path();
std::filesystem::path default_config_path(const std::optional<std::filesystem::path>& local_app_data,
                                          const std::filesystem::path& home);

// Operating-system seam: the local application data folder and the home
// folder from the environment (nothing when the variable is unset or empty).
std::optional<std::filesystem::path> local_app_data_folder();
std::filesystem::path home_folder();

}  // namespace tessiva
