#include "core/settings/settings_file.h"

#include <random>

#include "core/settings/json_writer.h"

namespace tessiva {

void atomic_json(const std::filesystem::path& path, const Json& document) {
    // Producing the text first means a refused document never touches the disk.
    const std::string text = to_json_text(document);
    replace_file_atomically(path, text);
}

std::string random_name_part() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, 35);
    std::string part(8, 'a');
    for (char& c : part) c = kAlphabet[pick(device)];
    return part;
}

}  // namespace tessiva
