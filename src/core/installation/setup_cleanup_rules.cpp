// The clean-up's pure checks: the request's text, the normalised path, and
// the retry decisions.
#include "core/installation/setup_cleanup_rules.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/placement/program_key.h"

namespace tessiva {
namespace {

constexpr std::uint32_t error_file_not_found = 2;
constexpr std::uint32_t error_path_not_found = 3;
constexpr std::uint32_t error_access_denied = 5;
constexpr std::uint32_t error_sharing_violation = 32;
constexpr std::uint32_t error_lock_violation = 33;
constexpr std::uint32_t attribute_directory = 0x10;
constexpr std::uint32_t attribute_reparse_point = 0x400;
// All bits are set here, the directory and reparse bits included, so after_failed_open has to tell
// this value apart before it asks deletable_attributes.
constexpr std::uint32_t attributes_unknown = 0xFFFFFFFF;

// Searched only in the part after the drive, since the drive's own colon would match.
constexpr std::string_view forbidden_in_path = ":*?\"<>|";

// Narrows the view without copying, so the result lives only as long as the caller's text. The
// casts matter because isspace is undefined for negative char values.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Only the form is checked; upper and lower case digits both pass.
bool valid_digest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

// The unsigned cast keeps bytes from 128 up, as in UTF-8 names, from counting as negative and so
// as below 32.
bool has_control_character(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// "X:\" with an ASCII drive letter: the only start a setup path may have.
bool starts_with_local_drive(std::string_view s) {
    bool letter = s.size() >= 3 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
    return letter && s[1] == ':' && s[2] == '\\';
}

// The last name's extension; a name of dots and an extension alone (".exe")
// has none.
std::string extension(std::string_view path) {
    size_t slash = path.find_last_of("\\/");
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t first = last.find_first_not_of('.');
    size_t dot = last.find_last_of('.');
    // For ".exe" the first non-dot is at 1 and the last dot at 0, so there is no extension; for
    // "setup.exe" they are at 0 and 5, which gives ".exe".
    if (first == std::string_view::npos || dot == std::string_view::npos || dot < first) return "";
    return std::string(last.substr(dot));
}

bool exe_extension(std::string_view path) { return lower_invariant(extension(path)) == ".exe"; }

// Drive and rest by the Windows rules: "X:" or the "\\server\share" prefix.
std::pair<std::string, std::string> split_drive(const std::string& path) {
    // Separators are unified in a copy of the same length, so positions found in norm can cut path
    // itself. "\\server\share\a.exe" splits into "\\server\share" and "\a.exe"; an empty server or
    // share name gives no drive.
    std::string norm = path;
    std::replace(norm.begin(), norm.end(), '/', '\\');
    if (norm.size() >= 2 && norm.compare(0, 2, "\\\\") == 0 && (norm.size() < 3 || norm[2] != '\\')) {
        size_t index = norm.find('\\', 2);
        if (index == std::string::npos) return {"", path};
        size_t index2 = norm.find('\\', index + 1);
        if (index2 == index + 1) return {"", path};
        if (index2 == std::string::npos) index2 = path.size();
        return {path.substr(0, index2), path.substr(index2)};
    }
    if (norm.size() >= 2 && norm[1] == ':') return {path.substr(0, 2), path.substr(2)};
    return {"", path};
}

// "." and ".." steps and repeated separators collapsed, slashes and case
// folded: an early refusal of the program's own path spelt differently. The
// clean-up itself compares files, not names.
std::string folded(std::string path) {
    // Separators go first, since the loop splits at backslashes only. "C:/Apps/./x/..\Setup.EXE"
    // becomes "c:\apps\setup.exe".
    std::replace(path.begin(), path.end(), '/', '\\');
    auto [drive, rest] = split_drive(path);
    bool rooted = !rest.empty() && rest.front() == '\\';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('\\', start);
        std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            // A ".." removes the name before it. With nothing left to remove it is dropped at a
            // root but kept in a relative path, where it still matters: "a\..\..\b" becomes
            // "..\b".
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!rooted) parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string out = drive + (rooted ? "\\" : "");
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
    return lower_invariant(out);
}

// These errors can clear up once another program lets go of the file, so both callers answer them
// with a retry.
bool retried_error(std::uint32_t error) {
    return error == error_access_denied || error == error_sharing_violation || error == error_lock_violation;
}

}  // namespace

const char* outcome_name(CleanupOutcome outcome) {
    // Without a default label a compiler can warn about an enumerator that has no name here; the
    // "?" below serves values outside the enumeration.
    switch (outcome) {
        case CleanupOutcome::deleted: return "deleted";
        case CleanupOutcome::invalid_request: return "invalid request";
        case CleanupOutcome::not_plain_local_path: return "not a plain local path";
        case CleanupOutcome::installer_running: return "installer running";
        case CleanupOutcome::missing: return "missing";
        case CleanupOutcome::not_a_file: return "not a file";
        case CleanupOutcome::kept_file: return "kept file";
        case CleanupOutcome::unknown_kept_file: return "unknown kept file";
        case CleanupOutcome::unreadable: return "unreadable";
        case CleanupOutcome::digest_mismatch: return "digest mismatch";
        case CleanupOutcome::refused: return "refused";
        case CleanupOutcome::still_locked: return "still locked";
    }
    return "?";
}

std::optional<std::uint32_t> parse_process_id(std::string_view text) {
    std::string_view s = trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The cap counts leading zeros too, so a number padded beyond 20 digits is refused. A sign
    // with nothing after it ends here as well.
    if (s.empty() || s.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps value within 32 bits before the next multiplication by
        // 10, so the 64-bit arithmetic cannot overflow.
        if (value > 4294967295ull) return std::nullopt;
    }
    // Zero is refused with either sign, and a negative number gets this far only to fail: "-5"
    // gives nothing, "+42" gives 42.
    if ((negative && value != 0) || value == 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

bool acceptable_cleanup_request(std::string_view process_id, std::string_view expected_hash,
                                std::string_view source, std::uint32_t own_process_id,
                                std::string_view executable) {
    auto pid = parse_process_id(process_id);
    // The empty test stands first because *pid may be read only after a successful parse.
    if (!pid || *pid == own_process_id || !valid_digest(expected_hash)) return false;
    if (has_control_character(source) || !starts_with_local_drive(source)) return false;
    // Skips "X:" but keeps the backslash, so the last name is still found correctly: "C:\.exe" has
    // no extension and is refused.
    std::string_view rest = source.substr(2);
    if (rest.find_first_of(forbidden_in_path) != std::string_view::npos) return false;
    if (!exe_extension(rest)) return false;
    // Both sides are folded alike, so "C:/App/T.EXE" and "c:\app\t.exe" count as the same program.
    return folded(std::string(source)) != folded(std::string(executable));
}

bool plain_local_setup_path(std::string_view full_path) {
    if (has_control_character(full_path) || !starts_with_local_drive(full_path)) return false;
    std::string_view rest = full_path.substr(3);
    if (rest.find_first_of(forbidden_in_path) != std::string_view::npos) return false;
    // Stricter than the request check: full-path normalisation turns forward slashes into
    // backslashes, and the loop below splits at backslashes only.
    if (rest.find('/') != std::string_view::npos) return false;
    size_t start = 0;
    while (true) {
        size_t end = rest.find('\\', start);
        std::string_view name = rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty name means "X:\" alone, a doubled separator or a trailing one. It is tested
        // first because back() needs at least one character.
        if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ') return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return exe_extension(rest);
}

bool deletable_attributes(std::uint32_t attributes) {
    return (attributes & (attribute_directory | attribute_reparse_point)) == 0;
}

std::optional<CleanupOutcome> after_failed_open(std::uint32_t error, std::uint32_t attributes) {
    // Settled before the retry test, which does not list these two codes and would turn them into
    // refused.
    if (error == error_file_not_found || error == error_path_not_found) return CleanupOutcome::missing;
    if (!retried_error(error)) return CleanupOutcome::refused;
    // Only retryable errors get here. Known attributes can show that waiting is pointless, while
    // unknown ones prove nothing, so the caller tries again.
    if (attributes != attributes_unknown && !deletable_attributes(attributes)) return CleanupOutcome::not_a_file;
    return std::nullopt;
}

// Uses the same retry set as a failed open, but has no case for a missing file or for attributes:
// whatever is not retryable is refused.
std::optional<CleanupOutcome> after_failed_mark(std::uint32_t error) {
    if (!retried_error(error)) return CleanupOutcome::refused;
    return std::nullopt;
}

}  // namespace tessiva
