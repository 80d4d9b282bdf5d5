#pragma once
// The document store of the real program: the settings file, written atomically.

#include <filesystem>

#include "shell/ports/service_ports.h"

namespace tessiva {

class SettingsFileStore : public DocumentStorePort {
public:
    explicit SettingsFileStore(std::filesystem::path path) : path_(std::move(path)) {}
    void write(const Json& document) override;
    std::string location() const override;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tessiva
