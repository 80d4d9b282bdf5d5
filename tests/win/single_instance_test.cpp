// Single instance per session. The primary runs on a thread of its own (a
// mutex belongs to a thread), under a test-only name base.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/common/errors.h"
#include "win/helper_process.h"
#include "win/single_instance/foreground_hand_off.h"
#include "win/single_instance/single_instance.h"

namespace tessiva {
namespace {

// Plays several instances against each other inside one process, with the primary on a separate
// thread because mutex ownership is per thread. The instances meet through a name built from this
// base and the user's SID, and the process id in the base keeps parallel test runs apart. A later
// instance signals, the primary picks the signals up by polling, and a later one can wait until
// the primary has closed. Atomic flags order the two threads: the second instance is created only
// after the first reports ready. The last test covers finding the main window's process and
// passing it the foreground right.
std::string test_base() { return "Local\\TessivaTest." + std::to_string(GetCurrentProcessId()) + "."; }

TEST(WindowsInstance, NameCarriesTheUsersSid) {
    std::string sid = current_user_sid();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(sid.rfind("S-1-", 0), 0u) << sid;
    WindowsInstance only(test_base());
    EXPECT_EQ(only.name(), test_base() + sid);
    EXPECT_TRUE(only.primary());
    EXPECT_TRUE(only.owns_mutex());
    EXPECT_EQ(only.poll(), std::nullopt);
}

TEST(WindowsInstance, SecondLaunchActivatesAndQuitWaitsForOrderlyShutDown) {
    std::atomic<bool> ready{false}, activated{false}, shut_down{false};
    std::thread primary([&] {
        WindowsInstance first(test_base());
        EXPECT_TRUE(first.primary());
        ready = true;
        for (int i = 0; i < 1000; ++i) {
            auto report = first.poll();
            if (report == "settings") activated = true;
            if (report == "quit") {
                // The pause separates receiving "quit" from finishing. If the waiting side
                // returned as soon as the signal was picked up, shut_down would still be false
                // there.
                Sleep(300);  // saving and closing services
                shut_down = true;
                break;
            }
            Sleep(10);
        }
        // Closed on the thread that created it, since Windows lets only the owning thread release
        // a mutex.
        first.close();
    });
    while (!ready) Sleep(5);
    WindowsInstance second(test_base());
    EXPECT_FALSE(second.primary());
    EXPECT_FALSE(second.owns_mutex());
    second.signal();
    // Gives the primary about 5 s (500 x 10 ms) to poll, so a lost signal fails the test instead
    // of hanging it.
    for (int i = 0; i < 500 && !activated; ++i) Sleep(10);
    EXPECT_TRUE(activated);
    second.signal(true);
    second.wait_for_exit(10000);
    EXPECT_TRUE(shut_down);  // returned only after the primary finished
    // The wait ends by taking the mutex over, so the second instance now has to close it, on this
    // thread.
    EXPECT_TRUE(second.owns_mutex());
    primary.join();
    second.close();
}

TEST(WindowsInstance, QuitTimesOutWhileThePrimaryKeepsRunning) {
    std::atomic<bool> ready{false}, done{false};
    std::thread primary([&] {
        WindowsInstance first(test_base());
        ready = true;
        while (!done) Sleep(5);
    });
    while (!ready) Sleep(5);
    WindowsInstance second(test_base());
    ASSERT_FALSE(second.primary());
    try {
        // The primary neither polls nor closes before done is set, so these 200 ms have to run out
        // and the wait has to throw.
        second.wait_for_exit(200);
        ADD_FAILURE() << "no time-out";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Tessiva is still closing; close it before continuing");
    }
    EXPECT_FALSE(second.owns_mutex());
    done = true;
    primary.join();
}

TEST(WindowsInstance, AfterAPrimaryCrashedTheNextBecomesPrimary) {
    WindowsInstance* crashed = nullptr;
    // The thread ends while it still owns the mutex, and the leaked object keeps the handle open.
    // The mutex therefore survives in the abandoned state, which the next instance must accept as
    // ownership.
    std::thread primary([&] { crashed = new WindowsInstance(test_base()); });  // never closed: abandoned
    primary.join();
    ASSERT_TRUE(crashed->primary());
    WindowsInstance next(test_base());
    EXPECT_TRUE(next.primary());
    next.close();
    delete crashed;
}

TEST(WindowsInstance, SignalsAreReportedQuitFirstAndCoalesced) {
    std::atomic<bool> ready{false}, done{false};
    // Declared outside the thread so that the test can poll it here. The thread stays alive until
    // done, because its end would abandon the mutex.
    std::unique_ptr<WindowsInstance> first;
    std::thread primary([&] {
        first = std::make_unique<WindowsInstance>(test_base());
        ready = true;
        while (!done) Sleep(5);
        first->close();
    });
    while (!ready) Sleep(5);
    WindowsInstance second(test_base());
    second.signal();
    second.signal();
    second.signal(true);
    // Two plain signals were sent before the quit, yet quit comes out first and the two collapse
    // into a single "settings".
    EXPECT_EQ(first->poll(), "quit");
    EXPECT_EQ(first->poll(), "settings");
    EXPECT_EQ(first->poll(), std::nullopt);
    done = true;
    primary.join();
}

TEST(WindowsInstance, CloseTwiceIsHarmless) {
    WindowsInstance only(test_base());
    only.close();
    only.close();
    EXPECT_FALSE(only.owns_mutex());
    WindowsInstance again(test_base());
    EXPECT_TRUE(again.primary());
}

// Whether the running instance may really take the foreground is Windows'
// foreground lock, which Wine does not enforce; what is checked is that the
// right goes to the process behind the main window, and only to it.
TEST(ForegroundHandOff, GoesToTheProcessesOwningTheMainWindow) {
    // The hidden and the visible window match on class and title and belong to one process, whose
    // id must be listed once. The third has the right class but the wrong title.
    test::HelperProcess running({L"--window", test::window_spec(L"Tessiva", L"class=TessivaHandOffTest;show=hidden"),
                                 L"--window", test::window_spec(L"Tessiva", L"class=TessivaHandOffTest"), L"--window",
                                 test::window_spec(L"Other", L"class=TessivaHandOffTest")},
                                3);
    test::HelperProcess stranger({L"--window", test::window_spec(L"Tessiva")});
    // A window of this process with the same class and title is not a running instance.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TessivaHandOffTest";
    RegisterClassW(&wc);
    UniqueWindow own(CreateWindowExW(0, L"TessivaHandOffTest", L"Tessiva", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     wc.hInstance, nullptr));
    ASSERT_TRUE(own);

    const std::vector<DWORD> owners = window_owners(L"TessivaHandOffTest", L"Tessiva");
    EXPECT_EQ(owners, std::vector<DWORD>{running.pid()});
    std::vector<DWORD> allowed;
    // The callback takes the place of the system call and records which process ids would be
    // granted the right.
    allow_foreground(owners, [&](DWORD pid) {
        allowed.push_back(pid);
        return TRUE;
    });
    EXPECT_EQ(allowed, std::vector<DWORD>{running.pid()});
    EXPECT_TRUE(window_owners(L"TessivaHandOffNobody", L"Tessiva").empty());
}

}  // namespace
}  // namespace tessiva
