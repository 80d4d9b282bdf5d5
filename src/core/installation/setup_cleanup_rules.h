#pragma once
// The decisions of the setup-file clean-up that need no operating system:
// which command-line values are acceptable, which normalised paths name a
// plain local file, and what a failed open or delete mark leads to. Windows
// error codes and attribute bits are plain numbers here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessiva {

// How a clean-up ended. Only `deleted` deletes anything.
enum class CleanupOutcome {
    deleted,
    invalid_request,       // the command-line values fail the checks
    not_plain_local_path,  // normalised, the path is a device, a share or not a plain file path
    installer_running,     // still running after the wait, or the wait failed
    missing,               // no file (or folder) by that name
    not_a_file,            // a directory or a reparse point
    kept_file,             // the program's own executable or another file it must keep
    unknown_kept_file,     // a file to keep could not be identified, so nothing is deleted
    unreadable,            // its attributes, identity or content could not be read
    digest_mismatch,
    refused,               // Windows refused with an error that is not worth retrying
    still_locked,          // locked or refused until the retries ran out
};

const char* outcome_name(CleanupOutcome outcome);

// The process id as the command line gives it: a decimal integer (white
// space around it and a sign allowed) in 1 ... 4294967295.
std::optional<std::uint32_t> parse_process_id(std::string_view text);

// The request's own form, before anything is asked of the file system:
// a process id other than own_process_id, a 64-digit hexadecimal digest, and
// a source "X:\..." (a drive letter, a colon and a backslash; never a share,
// a device or a literal "\\?\" path) ending in ".exe" without stream or
// wildcard characters, which is not `executable` spelt another way.
bool acceptable_cleanup_request(std::string_view process_id, std::string_view expected_hash,
                                std::string_view source, std::uint32_t own_process_id,
                                std::string_view executable);

// What the source became after full-path normalisation must still be a plain
// local file path: "X:\" and non-empty names without ".", ".." or a trailing
// dot or space, no stream or wildcard characters, ending in ".exe". Device
// names (CON, NUL, ...) normalise to "\\.\..." and fail here.
bool plain_local_setup_path(std::string_view full_path);

// Attribute bits that make the clean-up leave a name alone: a directory or a
// reparse point.
bool deletable_attributes(std::uint32_t attributes);

// After CreateFileW failed with `error`: the outcome to end with, or nothing
// to wait and try again. `attributes` are the name's own attributes
// (INVALID_FILE_ATTRIBUTES when unknown); a directory is refused at once
// rather than retried, since opening one as a file is always refused.
std::optional<CleanupOutcome> after_failed_open(std::uint32_t error, std::uint32_t attributes);

// After the delete mark failed with `error`: the outcome, or nothing to retry.
std::optional<CleanupOutcome> after_failed_mark(std::uint32_t error);

}  // namespace tessiva
