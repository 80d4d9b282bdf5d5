// Figures for what a user waits for in the main window: a view switch and a
// theme switch until painted, and the start of the program until its window
// shows, each printed beside the floor measured in the same run (Wine's own
// notepad opening its File menu, notepad starting). Printed, never asserted.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "ui/views/view_names.h"
#include "win/common/win_handles.h"

namespace tessiva::testing {
namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Waits for a condition checked every half millisecond; the time it took, or -1.
double wait_for(const std::function<bool()>& done, clock_type::time_point start, int timeout_ms = 10000) {
    while (!done()) {
        if (ms_since(start) > timeout_ms) return -1;
        Sleep(0);
    }
    return ms_since(start);
}

struct Started {
    UniqueHandle process;
    DWORD pid = 0;
};

Started start_process(std::wstring command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return {};
    CloseHandle(info.hThread);
    return {UniqueHandle(info.hProcess), info.dwProcessId};
}

void end_process(Started& p) {
    if (!p.process) return;
    TerminateProcess(p.process.get(), 0);
    WaitForSingleObject(p.process.get(), 5000);
}

// The visible top-level window of a process with this class (any when null).
HWND visible_window_of(DWORD pid, const wchar_t* class_name) {
    struct Search {
        DWORD pid;
        const wchar_t* class_name;
        HWND found = nullptr;
    } search{pid, class_name};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner != s->pid || !IsWindowVisible(w)) return TRUE;
            if (s->class_name) {
                wchar_t name[64] = {};
                GetClassNameW(w, name, 64);
                if (wcscmp(name, s->class_name) != 0) return TRUE;
            }
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Shown and with nothing left to paint.
bool painted(HWND w) { return w && IsWindowVisible(w) && !GetUpdateRect(w, nullptr, FALSE); }

std::filesystem::path build_folder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path().parent_path();
}

// Notepad opening its File menu: from the key to the menu window shown and
// painted, the way the keyboard opens it (SC_KEYMENU with the mnemonic).
double notepad_file_menu(HWND notepad) {
    auto t = clock_type::now();
    PostMessageW(notepad, WM_SYSCOMMAND, SC_KEYMENU, 'f');
    HWND menu = nullptr;
    double opened = wait_for(
        [&] {
            menu = FindWindowW(L"#32768", nullptr);
            return painted(menu);
        },
        t, 3000);
    PostMessageW(notepad, WM_CANCELMODE, 0, 0);
    wait_for([&] { return !menu || !IsWindowVisible(menu); }, clock_type::now(), 3000);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(notepad, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored);
    return opened;
}

// The windows under a window, counted by class.
std::map<std::wstring, int> child_classes(HWND parent) {
    std::map<std::wstring, int> counts;
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM p) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            ++(*reinterpret_cast<std::map<std::wstring, int>*>(p))[name];
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&counts));
    return counts;
}

std::string describe(const std::map<std::wstring, int>& counts) {
    std::string s;
    int total = 0;
    for (const auto& [name, n] : counts) {
        total += n;
        s += " " + std::string(name.begin(), name.end()) + " " + std::to_string(n);
    }
    return std::to_string(total) + " windows:" + s;
}

// Marks a stretch in a trace of the server's requests (wineserver -d1): an
// atom's name shows in the request that adds it.
void mark(const std::string& text) {
    const std::wstring name = L"figures-mark " + std::wstring(text.begin(), text.end());
    if (ATOM atom = GlobalAddAtomW(name.c_str())) GlobalDeleteAtom(atom);
}

struct NotepadFloor {
    Started process;
    HWND window = nullptr;
    NotepadFloor() {
        process = start_process(L"notepad.exe");
        auto t = clock_type::now();
        wait_for([&] { return (window = visible_window_of(process.pid, L"Notepad")) != nullptr; }, t);
        notepad_file_menu(window);  // the first opening loads what the menu needs
    }
    ~NotepadFloor() { end_process(process); }
    double menu() { return window ? notepad_file_menu(window) : -1; }
};

// A click in the window makes it the active one; and notepad's own repaint
// after its menu closed is no part of the switch.
void settle_in_front(HWND root) {
    SetForegroundWindow(root);
    pump();
    Sleep(50);
    pump();
}

TEST(Figures, ViewSwitchAgainstNotepadMenu) {
    NotepadFloor notepad;
    ASSERT_NE(notepad.window, nullptr);
    AppFixture f("figures-switch");
    const char* views[] = {view_names::spacing, view_names::settings, view_names::windows, view_names::guide,
                           view_names::licence};
    for (int round = 0; round < 3; ++round) {
        for (const char* view : views) {
            f.app->show_view(view_names::home);
            pump();
            std::vector<double> floor{notepad.menu(), notepad.menu(), notepad.menu()};
            settle_in_front(f.app->root());
            mark(std::string("home to ") + view);
            auto t = clock_type::now();
            f.app->show_view(view);
            const double shown = ms_since(t);
            mark("painted");
            pump();
            const double idle = ms_since(t);
            mark("idle");
            t = clock_type::now();
            RedrawWindow(f.app->root(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            const double repaint = ms_since(t);
            const std::string windows = describe(child_classes(f.app->page()->surface_hwnd()));
            t = clock_type::now();
            f.app->show_view(view_names::home);
            const double back = ms_since(t);
            pump();
            const double back_idle = ms_since(t);
            std::printf("figures: home -> %s painted %.1f ms (idle %.1f; a repaint alone %.1f), back %.1f ms (idle "
                        "%.1f); notepad File menu %.1f ms; page %s\n",
                        view, shown, idle, repaint, back, back_idle, median(floor), windows.c_str());
        }
    }
}

// Painting a shown view again, many times: where a kept page's switch spends
// its time. Once with the window in front, as after a click in it, and once
// right after notepad's menu closed, whose repaint then competes with it.
// TESSIVA_FIGURE_VIEW picks one view and repeats it (for a profiler).
TEST(Figures, RepaintOfEachView) {
    NotepadFloor notepad;
    ASSERT_NE(notepad.window, nullptr);
    AppFixture f("figures-repaint");
    std::vector<const char*> views{view_names::home,    view_names::spacing, view_names::settings,
                                   view_names::windows, view_names::guide,   view_names::licence};
    int rounds = 10;
    if (const char* only = std::getenv("TESSIVA_FIGURE_VIEW")) {
        views.erase(std::remove_if(views.begin(), views.end(), [&](const char* v) { return std::strcmp(v, only); }),
                    views.end());
        rounds = 200;
    }
    auto repaint = [&] {
        auto t = clock_type::now();
        RedrawWindow(f.app->root(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return ms_since(t);
    };
    for (const char* view : views) {
        f.app->show_view(view);
        pump();
        std::vector<double> in_front, after_menu;
        for (int round = 0; round < rounds; ++round) {
            settle_in_front(f.app->root());
            in_front.push_back(repaint());
            notepad.menu();
            after_menu.push_back(repaint());
        }
        std::printf("figures: repaint of the %s view %.1f ms in front, %.1f ms right after notepad's menu (medians of "
                    "%d); page %s\n",
                    view, median(in_front), median(after_menu), rounds,
                    describe(child_classes(f.app->page()->surface_hwnd())).c_str());
    }
}

TEST(Figures, ThemeSwitchAgainstNotepadMenu) {
    NotepadFloor notepad;
    ASSERT_NE(notepad.window, nullptr);
    AppFixture f("figures-theme");
    const char* themes[] = {"black", "light", "gray", "light-gray"};
    for (const char* view : {view_names::home, view_names::settings}) {
        f.app->show_view(view);
        pump();
        for (int round = 0; round < 2; ++round)
            for (const char* theme : themes) {
                std::vector<double> floor{notepad.menu(), notepad.menu(), notepad.menu()};
                settle_in_front(f.app->root());
                mark(std::string("theme ") + theme);
                auto t = clock_type::now();
                f.app->set_theme(theme);
                const double shown = ms_since(t);
                mark("painted");
                pump();
                const double idle = ms_since(t);
                std::printf("figures: theme -> %s on the %s view painted %.1f ms (idle %.1f); notepad File menu "
                            "%.1f ms; window %s\n",
                            theme, view, shown, idle, median(floor), describe(child_classes(f.app->root())).c_str());
            }
    }
}

// From CreateProcess until the process's first window is shown and painted.
double start_until_shown(const std::wstring& command, const wchar_t* class_name, const wchar_t* title = nullptr,
                         const std::wstring& quit_command = {}) {
    auto t = clock_type::now();
    Started p = start_process(command);
    if (!p.process) return -1;
    double shown = wait_for(
        [&] {
            HWND w = visible_window_of(p.pid, class_name);
            if (!w) return false;
            if (title) {
                wchar_t text[64] = {};
                GetWindowTextW(w, text, 64);
                if (wcscmp(text, title) != 0) return false;
            }
            return painted(w);
        },
        t);
    // Real mode is asked to quit as a user would: killed with its hooks and
    // tray icon in place, it leaves the next program under Wine waiting 2 s.
    if (!quit_command.empty()) {
        Started asking = start_process(quit_command);
        if (asking.process) WaitForSingleObject(asking.process.get(), 10000);
        WaitForSingleObject(p.process.get(), 5000);
    }
    end_process(p);
    return shown;
}

TEST(Figures, StartAgainstNotepad) {
    const std::filesystem::path exe = build_folder() / "tessiva.exe";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe.string();
    const auto dir = temp_folder("figures-start");
    const auto demo_config = dir / "demo.json";
    const auto real_config = dir / "real.json";
    std::ofstream(demo_config) << "{\"schema\": 3}";
    const std::wstring demo = L"\"" + exe.wstring() + L"\" --demo --config \"" + demo_config.wstring() + L"\"";
    const std::wstring real = L"\"" + exe.wstring() + L"\" --config \"" + real_config.wstring() + L"\"";
    const std::wstring quit = L"\"" + exe.wstring() + L"\" --quit --config \"" + real_config.wstring() + L"\"";
    start_until_shown(L"notepad.exe", L"Notepad");  // warms the loader's caches for both
    start_until_shown(demo, nullptr, L"Tessiva");
    std::vector<double> notepad, demo_times, real_times;
    for (int round = 0; round < 7; ++round) {
        notepad.push_back(start_until_shown(L"notepad.exe", L"Notepad"));
        demo_times.push_back(start_until_shown(demo, nullptr, L"Tessiva"));
        std::filesystem::remove(real_config);
        std::ofstream(real_config) << "{\"schema\": 3}";
        real_times.push_back(start_until_shown(real, nullptr, L"Tessiva", quit));
        std::printf("figures: start until the window shows: --demo %.1f ms, real mode %.1f ms; notepad %.1f ms\n",
                    demo_times.back(), real_times.back(), notepad.back());
    }
    std::printf("figures: start medians: --demo %.1f ms (%.2fx notepad), real mode %.1f ms (%.2fx --demo); notepad "
                "%.1f ms\n",
                median(demo_times), median(demo_times) / median(notepad), median(real_times),
                median(real_times) / median(demo_times), median(notepad));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tessiva::testing
