// The checks a clean-up request must pass before any file is touched.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/placement/program_key.h"
#include "win/installer_support/installer_support.h"

namespace tessiva {
namespace {

// The result is a view into the caller's text, so that text must outlive it. The cast keeps UTF-8
// bytes above 127 from reaching isspace as negative values, which it does not accept.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Accepts what std::stoull can read later in cleanup_setup: blanks around the number and one sign,
// so " +42 " passes. "-0" gets by the sign check but fails the last one, which refuses zero and
// the current process, since that would be waiting for itself.
bool valid_process_id(const std::string& text) {
    std::string_view s = trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 20) return false;
    std::uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Testing after each digit keeps value at or below 4294967295 before the next
        // multiplication, so ten times that plus nine cannot overflow 64 bits.
        if (value > 4294967295ull) return false;
    }
    if (negative && value != 0) return false;
    return value >= 1 && value != GetCurrentProcessId();
}

// 64 digits spell the 32 bytes of a SHA-256 digest. Either case passes, because cleanup_setup
// lowers the text before comparing.
bool valid_digest(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

// Drive and rest by the Windows rules: "X:" or the "\\server\share" prefix.
std::pair<std::string, std::string> split_drive(const std::string& path) {
    // The copy only serves to find separators; it has the same length as path, so its indexes cut
    // the original text. "\\srv\pub\a.exe" finds them at 5 and 9 and gives "\\srv\pub" and
    // "\a.exe".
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

// "." and ".." steps and repeated separators collapsed, slashes and case folded.
std::string normalised(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    // "C:/A/./b/../Setup.EXE" splits into "C:" and a rooted rest; "b" is pushed and taken back by
    // "..", and the result is "c:\a\setup.exe".
    auto [drive, rest] = split_drive(p);
    bool rooted = !rest.empty() && rest.front() == '\\';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('\\', start);
        std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            // A ".." with nothing before it is dropped at the root, which has no parent, but kept
            // in a relative path, where it still means something.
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

std::string extension(const std::string& rest) {
    size_t slash = rest.find_last_of("\\/");
    std::string last = slash == std::string::npos ? rest : rest.substr(slash + 1);
    size_t first = last.find_first_not_of('.');
    size_t dot = last.find_last_of('.');
    // Leading dots count as part of the name: ".exe" alone has no extension, while "a.b.exe"
    // yields ".exe".
    if (first == std::string::npos || dot == std::string::npos || dot < first) return "";
    return last.substr(dot);
}

}  // namespace

bool valid_cleanup_request(const std::string& process_id, const std::string& expected_hash, const std::string& source,
                           const std::string& executable) {
    if (!valid_process_id(process_id) || !valid_digest(expected_hash)) return false;
    // Control characters include NUL, which would cut the path short where cleanup_setup passes it
    // on as a C string.
    if (std::any_of(source.begin(), source.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return false;
    auto [drive, rest] = split_drive(source);
    // "C:setup.exe" names a drive but depends on that drive's current folder, so the rest has to
    // begin at the root.
    if (drive.empty() || rest.empty() || (rest.front() != '\\' && rest.front() != '/')) return false;
    if (rest.front() != '\\') return false;
    if (source.rfind("\\\\?\\", 0) == 0 || source.rfind("\\\\.\\", 0) == 0) return false;
    // The drive's own colon is already split off, so a colon here would name a stream, as in
    // "\a.exe:b.exe", whose extension would otherwise pass.
    if (rest.find_first_of(":*?\"<>|") != std::string::npos) return false;
    if (lower_invariant(extension(rest)) != ".exe") return false;
    std::string own = executable.empty() ? executable_path() : executable;
    // Both sides are normalised so that another case, slash or dot step cannot make the program's
    // own file look like a different one.
    return normalised(source) != normalised(own);
}

}  // namespace tessiva
