/*
 * Gives each test a directory of its own under the system's temporary folder for the lifetime of a
 * TestFolder object, with helpers that move whole files as raw bytes.
 */
#pragma once
// A fresh folder per test, removed afterwards, for tests that touch files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tessiva::testing_support {

class TestFolder {
public:
    TestFolder() {
        std::random_device device;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps repeated or parallel runs of one test apart.
        std::string name = std::string("tessiva-") + (info ? info->name() : "test") + "-" + std::to_string(device());
        // Names of parameterised tests contain slashes, which would create nested folders.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    // A copy would remove the same folder a second time.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder() {
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) found.push_back(entry.path().filename().string());
        return found;
    }

private:
    std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode prevents newline translation on Windows.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tessiva::testing_support
