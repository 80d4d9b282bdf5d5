#pragma once
// Writing and reading the settings file. A save goes to a fresh temporary file
// beside the target, is forced to disk and then replaces the target in one
// step, so a crash or a failure never leaves a half-written settings file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/json.h"

namespace tessiva {

// Writes `document` in the settings file's text form to `path`, creating the
// folder when needed. Throws OsError on a file system failure and
// ConversionError for a document that has no JSON text (a non-finite number);
// in both cases the old file is untouched and no temporary file remains.
void atomic_json(const std::filesystem::path& path, const Json& document);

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
