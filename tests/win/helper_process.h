#pragma once
// Starts the test window program as a separate process and finds its windows,
// so the Windows tests work against windows of a foreign process.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "win/common/win_handles.h"

namespace tessiva::test {

// The folder of the running test executable, with a trailing backslash.
std::wstring executable_folder();
// The helper program built beside the test executables.
std::wstring helper_program_path();

// Dispatches this thread's messages (WinEvent callbacks, hot keys) until
// done() holds or the time-out passes; returns done()'s last value.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
void pump_for(std::chrono::milliseconds duration);

class HelperProcess {
public:
    // Starts the program with the given arguments (quoted as needed) and
    // waits until it has opened `expected_windows` top-level windows.
    explicit HelperProcess(const std::vector<std::wstring>& arguments, size_t expected_windows = 1);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    DWORD pid() const { return pid_; }
    HANDLE process() const { return process_.get(); }
    // Its top-level windows in z-order (hidden ones included); tests find
    // them by title.
    const std::vector<HWND>& windows() const { return windows_; }
    HWND find(const std::wstring& title) const;
    // Closes one window and waits until it is gone.
    void close_window(HWND hwnd) const;
    bool wait_for_exit(std::chrono::milliseconds timeout) const;

private:
    UniqueHandle process_;
    DWORD pid_ = 0;
    std::vector<HWND> windows_;
};

// The top-level windows of a process, in z-order, without input-method windows.
std::vector<HWND> windows_of(DWORD pid);

// One --window option value.
std::wstring window_spec(const std::wstring& title, const std::wstring& extra = L"");

}  // namespace tessiva::test
