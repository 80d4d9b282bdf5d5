#pragma once
// Writing and reading the settings file. A save goes to a fresh temporary file
// beside the target, is forced to disk and then replaces the target in one
// step, so a crash or a failure never leaves a half-written settings file.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/json.h"

namespace tessiva {

// Writes `document` in the settings file's text form to `path`, creating the
// folder when needed. Throws ValidationError (one sentence naming the path)
// when the text would be larger than loading accepts or `path` is a folder,
// OsError on another file system failure and ConversionError for a document
// that has no JSON text (a non-finite number); in every case the old file is
// untouched and no temporary file remains.
void atomic_json(const std::filesystem::path& path, const Json& document);

// The path as the user's messages show it: absolute, with the system's
// separators, in UTF-8.
std::string settings_path_text(const std::filesystem::path& path);

// Removes what earlier saves of `path` left behind when the program was
// killed mid-write: files named "<name>.<8 letters or digits>.tmp" beside it,
// and nothing else. A file younger than `minimum_age` may belong to a save
// that is still running in another instance and stays; so does one the
// system refuses to delete (on Windows, a file another process holds open).
// Failures are ignored: the clean-up never stops a save. Returns how many
// files were removed.
int remove_stale_temporaries(const std::filesystem::path& path,
                             std::filesystem::file_time_type::duration minimum_age = std::chrono::minutes(1));

// True when `name` is a temporary file name of a save of `target_name`.
bool is_temporary_name(std::string_view name, std::string_view target_name);

// Operating-system seam, one implementation per build.

// Replaces `path` by a file holding `bytes` through a temporary file named
// "<name>.<random>.tmp" in the same folder.
void replace_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// The file's first `limit` bytes and at most one more (so a caller can tell
// that the file is longer), or nothing when the file does not exist.
std::optional<std::string> read_file_prefix(const std::filesystem::path& path, std::size_t limit);

// Eight random lower-case letters and digits for temporary file names.
std::string random_name_part();

}  // namespace tessiva
