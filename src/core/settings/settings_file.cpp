/*
 * Turns a settings document into text and puts it on disk, with the checks and the clean-up that
 * surround the actual replacement. A save first builds and measures the text, then clears
 * leftovers of earlier saves, and only then replaces the file, so a refused document changes
 * nothing in the folder. The clean-up recognises leftovers purely by name and age. The random name
 * part and the name check must therefore agree on length and alphabet.
 */
#include "core/settings/settings_file.h"

#include <random>

#include "core/common/errors.h"
#include "core/settings/json_writer.h"
#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

// 1093120 -> "1,093,120".
std::string grouped_digits(std::size_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so an inserted comma never shifts a position still to come: 1093120
    // becomes 1093,120 and then 1,093,120.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// The start the store's own save sentences have too.
std::string could_not_save(const std::filesystem::path& path) {
    return "Tessiva could not save its settings to " + settings_path_text(path) + ": ";
}

}  // namespace

void atomic_json(const std::filesystem::path& path, const Json& document) {
    // Producing the text first means a refused document never touches the disk.
    const std::string text = to_json_text(document);
    // Loading refuses a larger file, so writing one would lock the user out
    // of all their settings at the next start.
    if (text.size() > MAX_SETTINGS_BYTES) {
        throw ValidationError(could_not_save(path) + "they would take " + grouped_digits(text.size()) +
                              " bytes, more than the 1 MB (" + grouped_digits(MAX_SETTINGS_BYTES) +
                              " bytes) a settings file may hold.");
    }
    remove_stale_temporaries(path);
    try {
        replace_file_atomically(path, text);
    } catch (const OsError&) {
        // Windows says only "Access is denied." for a folder.
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored))
            throw ValidationError(could_not_save(path) + "that is a folder, not a file.");
        throw;
    }
}

std::string settings_path_text(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path shown = std::filesystem::absolute(path, error);
    // When no absolute form can be made, the message shows the path as it was given.
    if (error) shown = path;
    shown.make_preferred();
    const std::u8string text = shown.u8string();
    return std::string(text.begin(), text.end());
}

bool is_temporary_name(std::string_view name, std::string_view target_name) {
    constexpr std::string_view suffix = ".tmp";
    constexpr std::size_t random_length = 8;
    // Checking the exact length first keeps the indexing below within the name. For settings.json
    // it is 13 + 1 + 8 + 4 = 26 characters.
    if (name.size() != target_name.size() + 1 + random_length + suffix.size()) return false;
    if (name.substr(0, target_name.size()) != target_name || name[target_name.size()] != '.') return false;
    if (name.substr(name.size() - suffix.size()) != suffix) return false;
    for (char c : name.substr(target_name.size() + 1, random_length))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

int remove_stale_temporaries(const std::filesystem::path& path,
                             std::filesystem::file_time_type::duration minimum_age) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Made absolute because a bare file name has an empty parent path, which could not be listed.
    const fs::path target = fs::absolute(path, error);
    if (error) return 0;
    const std::string target_name = target.filename().string();
    fs::directory_iterator entries(target.parent_path(), error);
    if (error) return 0;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        const fs::directory_entry& entry = *it;
        // Each entry has its own error code, so one unreadable entry is skipped without ending the
        // scan.
        std::error_code entry_error;
        if (!entry.is_regular_file(entry_error) || entry_error) continue;
        if (!is_temporary_name(entry.path().filename().string(), target_name)) continue;
        const auto written = entry.last_write_time(entry_error);
        // A write time in the future gives a negative age, so with the default minimum such a file
        // stays.
        if (entry_error || now - written < minimum_age) continue;
        if (fs::remove(entry.path(), entry_error) && !entry_error) ++removed;
    }
    return removed;
}

std::string random_name_part() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // Both bounds are inclusive and match the 36 characters of the alphabet; a change there needs
    // a new upper bound.
    std::uniform_int_distribution<int> pick(0, 35);
    std::string part(8, 'a');
    for (char& c : part) c = kAlphabet[pick(device)];
    return part;
}

}  // namespace tessiva
