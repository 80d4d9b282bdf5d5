// Program keys: executable paths brought into one canonical form, so that two
// spellings of the same path (quotes, slash direction, letter case, "..")
// identify the same program.

#include "core/placement/program_key.h"

#include <vector>

#include "core/common/text_trim.h"

namespace tessiva {
namespace {

bool is_separator(char c) { return c == '\\'; }

// Splits a backslash path into its drive (a drive letter, or a network
// share "\\server\share", or a device prefix), its root and the rest.
struct PathParts {
    std::string drive;
    std::string root;
    std::string rest;
};

PathParts split_root(const std::string& path) {
    PathParts parts;
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        // "\\?\UNC\server\share" keeps its long prefix in front of the share.
        std::size_t start = 2;
        if (path.size() >= 8 && path.compare(0, 2, "\\\\") == 0 && path[2] == '?' &&
            path[3] == '\\' && (path[4] == 'U' || path[4] == 'u') && (path[5] == 'N' || path[5] == 'n') &&
            (path[6] == 'C' || path[6] == 'c') && path[7] == '\\') {
            start = 8;
        }
        const std::size_t server_end = path.find('\\', start);
        if (server_end == std::string::npos) {
            parts.drive = path;
            return parts;
        }
        const std::size_t share_end = path.find('\\', server_end + 1);
        if (share_end == std::string::npos) {
            parts.drive = path;
            return parts;
        }
        parts.drive = path.substr(0, share_end);
        parts.root = "\\";
        parts.rest = path.substr(share_end + 1);
        return parts;
    }
    std::size_t at = 0;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        at = 2;
    }
    if (at < path.size() && is_separator(path[at])) {
        parts.root = "\\";
        ++at;
    }
    parts.rest = path.substr(at);
    return parts;
}

std::string normalize_windows_path(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    const PathParts parts = split_root(path);
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= parts.rest.size()) {
        const std::size_t end = std::min(parts.rest.find('\\', start), parts.rest.size());
        std::string segment = parts.rest.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (!segments.empty() && segments.back() != "..") {
                segments.pop_back();
                continue;
            }
            // Never climb above a drive or a root.
            if (!parts.root.empty()) continue;
        }
        segments.push_back(std::move(segment));
    }
    std::string result = parts.drive + parts.root;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) result += '\\';
        result += segments[i];
    }
    if (result.empty()) result = ".";
    return result;
}

}  // namespace

std::string program_key(const Json& value) {
    if (!value.is_string()) return {};
    return program_key(std::string_view(value.get_ref<const std::string&>()));
}

std::string program_key(std::string_view path) {
    std::string_view text = trim_white_space(path);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = trim_white_space(text.substr(1, text.size() - 2));
    }
    if (text.empty()) return {};
    return lower_invariant(normalize_windows_path(std::string(text)));
}

}  // namespace tessiva
