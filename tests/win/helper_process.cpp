/*
 * Runs a helper program beside the test executable and gives tests handles to its top-level
 * windows. The constructor builds a quoted command line, starts the process and polls the window
 * list until enough windows exist; that list is then kept as a snapshot for lookups by title. The
 * destructor ends the process if it is still running. Separate pump functions keep the calling
 * thread's messages moving while a test waits for a condition or a fixed time.
 */
#include "win/helper_process.h"

#include <stdexcept>
#include <thread>

namespace tessiva::test {

std::wstring executable_folder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // The + 1 keeps the separator, so a file name can be appended directly. With no separator at
    // all, npos + 1 wraps to 0 and the folder is empty.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring helper_program_path() { return executable_folder() + L"test_window_program.exe"; }

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        MSG msg;
        // The queue is emptied before done() is asked, so the condition sees the effect of
        // messages already waiting. The deadline is tested last, so done() is asked at least once
        // even with a zero time-out.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Sleeps until input arrives but at most 10 ms, so conditions that change without any
        // message are still noticed and the loop does not spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void pump_for(std::chrono::milliseconds duration) {
    pump_until([] { return false; }, duration);
}

namespace {

// Quotes one argument so that the usual Windows command-line parsing gives it back unchanged. An
// empty argument becomes a pair of quotes, as it would otherwise vanish.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: they are doubled and one more escapes the
        // quote, so one backslash and a quote become three backslashes and a quote. Before other
        // characters they are copied as they are.
        if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
        else out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

BOOL CALLBACK collect(HWND hwnd, LPARAM context) {
    auto* pair = reinterpret_cast<std::pair<DWORD, std::vector<HWND>*>*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    // Input-method windows that the system adds to every GUI thread.
    bool ime = std::wstring(cls) == L"IME" || std::wstring(cls) == L"MSCTFIME UI";
    if (owner == pair->first && !ime) pair->second->push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> windows_of(DWORD pid) {
    std::vector<HWND> list;
    std::pair<DWORD, std::vector<HWND>*> context{pid, &list};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&context));
    return list;
}

std::wstring window_spec(const std::wstring& title, const std::wstring& extra) {
    return L"title=" + title + (extra.empty() ? L"" : L";" + extra);
}

HelperProcess::HelperProcess(const std::vector<std::wstring>& arguments, size_t expected_windows) {
    std::wstring program = helper_program_path();
    // The program's path is repeated as the first word because the started program expects its own
    // name there.
    std::wstring command = quoted(program);
    for (const auto& a : arguments) command += L" " + quoted(a);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot start the test window program");
    CloseHandle(info.hThread);
    process_.reset(info.hProcess);
    pid_ = info.dwProcessId;
    if (expected_windows == 0) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (true) {
        windows_ = windows_of(pid_);
        if (windows_.size() >= expected_windows) break;
        // Stops early when the process has already ended, instead of waiting out the 20 seconds
        // for windows that cannot come.
        if (std::chrono::steady_clock::now() > deadline || WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0)
            throw std::runtime_error("the test window program did not open its windows");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The first cross-process message to a fresh process is slow; settle it.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(windows_.front(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

HelperProcess::~HelperProcess() {
    if (process_ && WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) {
        TerminateProcess(process_.get(), 0);
        // TerminateProcess only starts the ending; the wait lets the process and its windows go
        // before the next test.
        WaitForSingleObject(process_.get(), 5000);
    }
}

// Searches the snapshot taken by the constructor, so windows opened later are not found; titles
// must match exactly.
HWND HelperProcess::find(const std::wstring& title) const {
    for (HWND hwnd : windows_) {
        wchar_t text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        if (title == text) return hwnd;
    }
    return nullptr;
}

void HelperProcess::close_window(HWND hwnd) const {
    // Posted rather than sent, so a slow window procedure cannot block the caller; the loop below
    // limits the wait to 10 seconds.
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (IsWindow(hwnd) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool HelperProcess::wait_for_exit(std::chrono::milliseconds timeout) const {
    return WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

}  // namespace tessiva::test
