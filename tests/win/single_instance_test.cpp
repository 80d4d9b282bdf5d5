// Single instance per session. The primary runs on a thread of its own (a
// mutex belongs to a thread), under a test-only name base.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/common/errors.h"
#include "win/helper_process.h"
#include "win/single_instance/foreground_hand_off.h"
#include "win/single_instance/single_instance.h"
#include "win/common/text_conversion.h"

namespace tessiva {
namespace {

// The process id keeps test processes that run side by side apart. Within one process each call
// gives the same base, so two instances built from it contend for the same mutex.
std::string test_base() { return "Local\\TessivaTest." + std::to_string(GetCurrentProcessId()) + "."; }

TEST(WindowsInstance, NameCarriesTheUsersSid) {
    std::string sid = current_user_sid();
    EXPECT_EQ(sid.rfind("S-1-", 0), 0u) << sid;
    WindowsInstance only(test_base());
    EXPECT_EQ(only.name(), test_base() + sid);
    EXPECT_TRUE(only.primary());
    EXPECT_TRUE(only.owns_mutex());
    EXPECT_EQ(only.poll(), std::nullopt);
}

// Takes one primary through its whole life: it reports the activation, then the quit, holds the
// lock while it shuts down and closes. The second launch must get the mutex only after that last
// step.
TEST(WindowsInstance, SecondLaunchActivatesAndQuitWaitsForOrderlyShutDown) {
    std::atomic<bool> ready{false}, activated{false}, shut_down{false};
    std::thread primary([&] {
        WindowsInstance first(test_base());
        EXPECT_TRUE(first.primary());
        ready = true;
        // Bounded to about ten seconds of polling, so a lost signal ends in failed expectations
        // and not in a join that never returns.
        for (int i = 0; i < 1000; ++i) {
            auto report = first.poll();
            if (report == "settings") activated = true;
            if (report == "quit") {
                // The lock stays held after the quit has been reported. A wait that ended as soon
                // as the signal was taken would find shut_down still false.
                Sleep(300);  // saving and closing services
                shut_down = true;
                break;
            }
            Sleep(10);
        }
        first.close();
    });
    while (!ready) Sleep(5);
    WindowsInstance second(test_base());
    EXPECT_FALSE(second.primary());
    EXPECT_FALSE(second.owns_mutex());
    second.signal();
    // The activation has to be seen before the quit is sent: poll() reports a pending quit first,
    // and the primary's loop ends on it, which would leave the activation unread.
    for (int i = 0; i < 500 && !activated; ++i) Sleep(10);
    EXPECT_TRUE(activated);
    second.signal(true);
    second.wait_for_exit(10000);
    EXPECT_TRUE(shut_down);  // returned only after the primary finished
    EXPECT_TRUE(second.owns_mutex());
    primary.join();
    second.close();
}

// The primary here never polls and keeps the mutex until done is set, so the 200 ms wait can only
// run out. That must surface as a ValidationError and leave the second launch without the mutex.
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
    // The instance lives on the heap so that no destructor runs when the thread ends. Windows then
    // marks the mutex as abandoned, and the next wait on it still gains ownership.
    std::thread primary([&] { crashed = new WindowsInstance(test_base()); });  // never closed: abandoned
    primary.join();
    ASSERT_TRUE(crashed->primary());
    WindowsInstance next(test_base());
    EXPECT_TRUE(next.primary());
    next.close();
    // Deleted last, so the crashed instance still exists while the next one takes over.
    delete crashed;
}

// Three signals are sent before anything polls. The two activations merge into one report, and the
// quit comes out ahead of them although it was sent last.
TEST(WindowsInstance, SignalsAreReportedQuitFirstAndCoalesced) {
    std::atomic<bool> ready{false}, done{false};
    std::unique_ptr<WindowsInstance> first;
    std::thread primary([&] {
        // Assigned before ready is set, so the main thread can use the pointer once it has seen
        // the flag.
        first = std::make_unique<WindowsInstance>(test_base());
        ready = true;
        while (!done) Sleep(5);
        // Closed on the thread that created it, because Windows lets only the owning thread
        // release a mutex.
        first->close();
    });
    while (!ready) Sleep(5);
    WindowsInstance second(test_base());
    second.signal();
    second.signal();
    second.signal(true);
    EXPECT_EQ(first->poll(), "quit");
    EXPECT_EQ(first->poll(), "settings");
    EXPECT_EQ(first->poll(), std::nullopt);
    done = true;
    primary.join();
}

// What holds the mutex while a second launch signals it, and what the
// launch must make of it.
enum class Holder { polling_instance, mutex_only, silent_objects, quitting_instance };

// One row of the table: who holds the lock, which signal the launch sends and the answer it must
// get. The name becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
struct AnswerCase {
    const char* name;
    Holder holder;
    bool quit;
    WindowsInstance::Answer expected;
};

class SignalAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SignalAnswer, TellsARunningInstanceFromAStrayHolder) {
    const AnswerCase& c = GetParam();
    // The stray holders create their objects by hand, so this must spell the same name that
    // WindowsInstance builds, or the second launch would find no lock and become primary.
    const std::wstring name = widen(test_base() + current_user_sid());
    std::atomic<bool> ready{false}, done{false};
    std::atomic<int> taken{0};
    std::thread holder([&] {
        if (c.holder == Holder::mutex_only || c.holder == Holder::silent_objects) {
            // A stray process: the lock (and maybe the events), never an answer.
            HANDLE activate = nullptr, quit = nullptr;
            if (c.holder == Holder::silent_objects) {
                // Auto-reset and initially unset; this holder never waits on them, so a signal
                // sent to them stays pending.
                activate = CreateEventW(nullptr, FALSE, FALSE, (name + L".activate").c_str());
                quit = CreateEventW(nullptr, FALSE, FALSE, (name + L".quit").c_str());
            }
            HANDLE mutex = CreateMutexW(nullptr, TRUE, (name + L".mutex").c_str());
            ready = true;
            while (!done) Sleep(5);
            ReleaseMutex(mutex);
            for (HANDLE h : {mutex, quit, activate})
                if (h) CloseHandle(h);
            return;
        }
        WindowsInstance first(test_base());
        ready = true;
        while (!done) {
            if (c.holder == Holder::polling_instance && first.poll()) ++taken;
            if (c.holder == Holder::quitting_instance) {
                // Long enough for the second launch to find the lock taken, and well inside the
                // 600 ms it then waits, so the lock goes during that wait.
                Sleep(150);  // shutting down: no more polls, then the lock goes
                first.close();
                while (!done) Sleep(5);
                return;
            }
            Sleep(30);
        }
    });
    while (!ready) Sleep(5);
    WindowsInstance second(test_base());
    ASSERT_FALSE(second.primary());
    const DWORD started = GetTickCount();
    EXPECT_EQ(second.signal_and_wait(c.quit, 600), c.expected);
    const DWORD waited = GetTickCount() - started;
    // The limit is 50 ms below the 600 ms asked for, because GetTickCount advances in steps of
    // several milliseconds and can show slightly less than the real wait.
    if (c.expected == WindowsInstance::Answer::not_taken) {
        EXPECT_GE(waited, 550u);  // it gave the holder its time
    }
    // Only when the holder went away does the launch end up owning the mutex itself; a taken or
    // unanswered signal leaves it with the holder.
    EXPECT_EQ(second.owns_mutex(), c.expected == WindowsInstance::Answer::holder_gone);
    done = true;
    holder.join();
    // The instance saw the signal once, though the launch looked at it meanwhile.
    if (c.holder == Holder::polling_instance) {
        // Read after the join, when the count can no longer change.
        EXPECT_EQ(taken, 1);
    }
    second.close();
}

const AnswerCase kAnswers[] = {
    {"RunningInstanceTakesTheActivation", Holder::polling_instance, false, WindowsInstance::Answer::taken},
    {"RunningInstanceTakesTheQuit", Holder::polling_instance, true, WindowsInstance::Answer::taken},
    {"LockAloneNeverAnswers", Holder::mutex_only, false, WindowsInstance::Answer::not_taken},
    {"LockAloneNeverAnswersQuit", Holder::mutex_only, true, WindowsInstance::Answer::not_taken},
    {"LockAndEventsUnpolledNeverAnswer", Holder::silent_objects, true, WindowsInstance::Answer::not_taken},
    {"InstanceEndingMeanwhileLeavesTheLock", Holder::quitting_instance, false, WindowsInstance::Answer::holder_gone},
};

INSTANTIATE_TEST_SUITE_P(Holders, SignalAnswer, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(WindowsInstance, CloseTwiceIsHarmless) {
    WindowsInstance only(test_base());
    only.close();
    only.close();
    EXPECT_FALSE(only.owns_mutex());
    // The first object is still in scope, so it is close() and not the destructor that must have
    // freed the lock.
    WindowsInstance again(test_base());
    EXPECT_TRUE(again.primary());
}

// Whether the running instance may really take the foreground is Windows'
// foreground lock, which Wine does not enforce; what is checked is that the
// right goes to the process behind the main window, and only to it.
TEST(ForegroundHandOff, GoesToTheProcessesOwningTheMainWindow) {
    // Two of these windows match in both class and title, yet the process id is expected once. The
    // third differs in title alone.
    test::HelperProcess running({L"--window", test::window_spec(L"Tessiva", L"class=TessivaHandOffTest;show=hidden"),
                                 L"--window", test::window_spec(L"Tessiva", L"class=TessivaHandOffTest"), L"--window",
                                 test::window_spec(L"Other", L"class=TessivaHandOffTest")},
                                3);
    // Has the right title but is not given the class, so a match on the title alone would wrongly
    // list this process.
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
    // The callback stands in for the system call and records each process id it is asked to allow.
    allow_foreground(owners, [&](DWORD pid) {
        allowed.push_back(pid);
        return TRUE;
    });
    EXPECT_EQ(allowed, std::vector<DWORD>{running.pid()});
    EXPECT_TRUE(window_owners(L"TessivaHandOffNobody", L"Tessiva").empty());
}

}  // namespace
}  // namespace tessiva
