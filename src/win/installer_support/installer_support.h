#pragma once
// The program's application identity and the installer's setup-file
// clean-up: one verified file, deleted through the handle that verified it.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/installation/setup_cleanup_rules.h"

namespace tessiva {

inline constexpr const char* APP_ID = "Velkorin.Tessiva";

void set_app_id();

// Pure check of the clean-up's command-line values; touches no Windows
// interface. executable empty: the running program's own path.
bool valid_cleanup_request(const std::string& process_id, const std::string& expected_hash, const std::string& source,
                           const std::string& executable = "");

// How long the clean-up waits; tests shorten them.
struct CleanupTiming {
    std::chrono::milliseconds installer_wait{30000};
    std::chrono::milliseconds retry_window{30000};
    std::chrono::milliseconds retry_pause{150};
};

struct CleanupOptions {
    CleanupTiming timing;
    // Full paths of files to keep besides the running program and its
    // uninstaller, which are always kept.
    std::vector<std::string> also_kept;
    // Called for every pause between tries instead of a plain sleep (tests
    // count the tries).
    std::function<void(std::chrono::milliseconds)> pause;
};

// The clean-up, telling how it ended.
CleanupOutcome run_cleanup(const std::string& process_id, const std::string& expected_hash, const std::string& source,
                           const CleanupOptions& options = {});

// True when the setup file was verified and marked for deletion.
bool cleanup_setup(const std::string& process_id, const std::string& expected_hash, const std::string& source,
                   const CleanupTiming& timing = {});

// The source as GetFullPathNameW normalises it (UTF-8); empty when it fails.
std::string full_path(const std::string& source);

// The running program's executable path (UTF-8).
std::string executable_path();

}  // namespace tessiva
