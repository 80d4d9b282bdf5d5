#pragma once
// Calls that another program's window thread must take before they return:
// messages sent to the window, SetWindowPos, ShowWindow. A program that
// sleeps in WM_WINDOWPOSCHANGING or WM_GETMINMAXINFO would hold the caller
// for as long as it sleeps, so each call runs on one of CallThreads while the
// UI thread waits for it only until a deadline. A window whose call has not
// come back by then stays busy until it does: nothing more is sent to it
// meanwhile, so calls reach it in the order they were made and no second one
// waits behind the first. UI thread only (the threads touch nothing of this).

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>

#include "win/desktop/call_threads.h"

namespace tessiva {

class WindowCalls {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // A move changes where the window is or how it shows; a query does not.
    enum class Kind { query, move };
    enum class Outcome {
        returned,  // the call came back before the deadline
        pending,   // it is still running: the window is busy until it returns
        refused,   // the window was busy already: the call was never made
    };

    // Runs `call` (which must not throw) for hwnd and waits for it until
    // `deadline`. What the call writes must live in memory it shares
    // ownership of, since it may finish after this returns. Throws OsError
    // when no thread can be started.
    Outcome run(HWND hwnd, Kind kind, std::function<void()> call, Deadline deadline);

    // A call made for hwnd has not come back yet.
    bool busy(HWND hwnd);
    // ...and that call is a move.
    bool moving(HWND hwnd);

private:
    struct Call;
    struct Waiting {
        std::shared_ptr<Call> call;
        Kind kind;
    };
    // The entry of a busy window, null once its call has returned.
    const Waiting* waiting(HWND hwnd);

    std::unordered_map<HWND, Waiting> waiting_;  // windows whose call outlasted its deadline
    CallThreads threads_;
};

}  // namespace tessiva
