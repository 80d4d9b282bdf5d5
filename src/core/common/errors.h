#pragma once
// The two kinds of error the program reports. A ValidationError carries one
// sentence that is shown to the user unchanged. An OsError is a refusal by the
// operating system (or the file system) with its numeric code and the
// system's own text for it. ConversionError covers values of an impossible
// kind in outside data (an object where a number belongs, a missing key).

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tessiva {

class ValidationError : public std::runtime_error {
public:
    explicit ValidationError(const std::string& sentence) : std::runtime_error(sentence) {}
};

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& text) : std::runtime_error(text) {}
};

class OsError : public std::runtime_error {
public:
    OsError(std::uint32_t code, const std::string& system_text)
        : std::runtime_error(format(code, system_text)), code_(code), system_text_(system_text) {}

    std::uint32_t code() const noexcept { return code_; }
    const std::string& system_text() const noexcept { return system_text_; }

private:
    static std::string format(std::uint32_t code, const std::string& text) {
        return "[Error " + std::to_string(code) + "] " + text;
    }
    std::uint32_t code_;
    std::string system_text_;
};

}  // namespace tessiva
