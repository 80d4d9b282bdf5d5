// The key-capture dialog with real key presses (xdotool under Wine): the
// last largest set held together is captured, at most two keys for the
// activation and one for the preset key, Tab and Esc can be chosen, right
// Alt folds to Alt, and closing from outside stores nothing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app_fixture.h"
#include "ui/controls/label.h"
#include "ui/dialogs/key_capture_dialog.h"
#include "xdotool.h"

namespace tessiva::testing {
namespace {

// One scripted visit to the dialog: each step is an xdotool command run
// 150 ms after the previous one; then `finish` acts on the dialog.
struct Visit {
    std::vector<std::wstring> steps;
    // Runs after the last step, and only if the dialog is still open then. It has to end the
    // dialog, because the capture call does not return before that.
    std::function<void(KeyCaptureSession&, KeyCaptureDialog&)> finish;
    // Seen while the dialog was open.
    std::string title;
    // Copied just before `finish` runs, so a test can still read it when the dialog is gone.
    std::string status;
    // Starts as true, so a test that expects the owner to be disabled also fails when the dialog
    // was never reached.
    bool owner_enabled = true;
    bool focus_inside = false;
    bool input_failed = false;
    POINT offset{};  // of the dialog from the main window's top-left corner
};

// Plays a visit from scheduled callbacks. The capture call blocks in the dialog's own loop until
// the dialog closes, so the steps cannot simply follow it in the test; each callback does one
// thing and schedules the next.
class CaptureRun {
public:
    CaptureRun(App& app, KeyCaptureSession& session, Visit& visit) : app_(app), session_(session), visit_(visit) {}

    void start() {
        // Called before the dialog exists. The callback fires once the dialog's loop is running,
        // and if it comes too early it just tries again.
        app_.schedule(50, [this] { wait_for_dialog(); });
    }

private:
    void wait_for_dialog() {
        KeyCaptureDialog* d = session_.dialog();
        if (!d || !IsWindowVisible(d->hwnd())) {
            // Polls every 20 ms until the dialog is visible, since reading its position or sending
            // keys before that would tell nothing.
            app_.schedule(20, [this] { wait_for_dialog(); });
            return;
        }
        visit_.title = d->title();
        visit_.owner_enabled = IsWindowEnabled(app_.root()) != FALSE;
        RECT dialog{}, owner{};
        GetWindowRect(d->hwnd(), &dialog);
        GetWindowRect(app_.root(), &owner);
        visit_.offset = POINT{dialog.left - owner.left, dialog.top - owner.top};
        // A failure is only noted, not acted on: the dialog is open and the run must still go on
        // to close it. `visit` reports the flag afterwards.
        if (!point_at(d->hwnd())) visit_.input_failed = true;
        app_.schedule(200, [this] { step(0); });
    }

    void step(std::size_t i) {
        KeyCaptureDialog* d = session_.dialog();
        // A step may itself have closed the dialog, as Enter or a second Esc does. The run then
        // ends here and `finish` is never called.
        if (!d) return;
        if (i < visit_.steps.size()) {
            if (!xdotool(visit_.steps[i])) visit_.input_failed = true;
            // The next step waits for the message loop to deal with the key just sent. With four
            // steps, they are sent at about 0, 150, 300 and 450 ms, and `finish` runs at about 600
            // ms.
            app_.schedule(150, [this, i] { step(i + 1); });
            return;
        }
        visit_.status = d->status().text();
        HWND focus = GetFocus();
        // The dialog window itself counts as well as the controls in it, because it can hold the
        // focus without any button being focused.
        visit_.focus_inside = focus == d->hwnd() || IsChild(d->hwnd(), focus);
        visit_.finish(session_, *d);
    }

    App& app_;
    KeyCaptureSession& session_;
    Visit& visit_;
};

struct Outcome {
    // Stays empty unless the session hands over a result, which tells a cancelled capture from one
    // that stored keys.
    std::optional<std::vector<int>> stored;
    int changes = 0;
};

// Runs one whole capture and returns when its dialog has closed. The fixture can be used for
// several visits in a row, since each one gets a session of its own.
Outcome visit(AppFixture& f, CaptureKind kind, Visit& v) {
    Outcome out;
    KeyCaptureSession session(*f.app, [&f] { return f.app->root(); }, [&out] { ++out.changes; });
    CaptureRun run(*f.app, session, v);
    // Must come before the capture call, which blocks; started after it, the script would never
    // play and the dialog would stay open.
    run.start();
    session.capture(kind, false, [&out](const std::vector<int>& codes) { out.stored = codes; });
    EXPECT_FALSE(session.open());
    EXPECT_FALSE(v.input_failed) << "xdotool could not be run";
    return out;
}

auto use_binding = [](KeyCaptureSession&, KeyCaptureDialog& d) { d.use_button().invoke(); };

TEST(KeyCaptureDialog, ShiftThenCtrlHeldTogetherIsStored) {
    AppFixture f("capture-shift-ctrl");
    Visit v;
    // The keys are released before the binding is used, so the pair has to be remembered after
    // nothing is held any more.
    v.steps = {L"keydown Shift_L", L"keydown Control_L", L"keyup Control_L", L"keyup Shift_L"};
    v.finish = use_binding;
    Outcome out = visit(f, CaptureKind::activation, v);
    EXPECT_EQ(v.title, "Choose activation");
    EXPECT_FALSE(v.owner_enabled);  // the dialog holds the input grab
    // The offset is scaled like other lengths, so the check holds at other display scales too.
    EXPECT_EQ(v.offset.x, f.app->_px(40));
    EXPECT_EQ(v.offset.y, f.app->_px(90));
    EXPECT_EQ(v.status, "Shift + Ctrl");
    ASSERT_TRUE(out.stored.has_value());
    // The left-hand keys are stored under the general codes, 16 for Shift and 17 for Ctrl, and not
    // under 160 and 162, which stand for the left ones alone.
    EXPECT_EQ(*out.stored, (std::vector<int>{16, 17}));
    EXPECT_EQ(out.changes, 2);  // suspended on opening, resumed on closing
    EXPECT_TRUE(IsWindowEnabled(f.app->root()));
}

TEST(KeyCaptureDialog, EscapeOnceIsAKeyAndEnterUsesIt) {
    AppFixture f("capture-escape-enter");
    Visit v;
    v.steps = {L"keydown Escape", L"keyup Escape", L"key Return"};
    // Enter should close the dialog during the last step, so this is not expected to run. If it
    // does, it reports the failure and closes the dialog, as otherwise the test would hang.
    v.finish = [](KeyCaptureSession& s, KeyCaptureDialog&) { ADD_FAILURE() << "Enter left the dialog open"; s.close(); };
    Outcome out = visit(f, CaptureKind::activation, v);
    ASSERT_TRUE(out.stored.has_value());
    // 27 is the virtual-key code of Esc: a single press counts as a choice, and only a second one
    // cancels.
    EXPECT_EQ(*out.stored, std::vector<int>{27});
}

TEST(KeyCaptureDialog, EscapePressedTwiceCancels) {
    AppFixture f("capture-escape-twice");
    Visit v;
    // The last press closes the dialog: it goes down and up in one step, so no key stays held.
    v.steps = {L"keydown Shift_L", L"keyup Shift_L", L"keydown Escape", L"keyup Escape", L"key Escape"};
    // Like the finish of the Enter test, this is the failure path. Shift was captured first, so
    // the test also shows that cancelling drops a binding already on display.
    v.finish = [&v](KeyCaptureSession& s, KeyCaptureDialog&) {
        ADD_FAILURE() << "Esc twice left the dialog open, showing " << v.status;
        s.close();
    };
    Outcome out = visit(f, CaptureKind::activation, v);
    EXPECT_FALSE(out.stored.has_value());
    // Cancelling has to report the closing as well; a count of 1 would mean that what was
    // suspended on opening was not resumed.
    EXPECT_EQ(out.changes, 2);
}

TEST(KeyCaptureDialog, TabGoesToTheButtonsWhereTheUsualKeysApply) {
    AppFixture f("capture-tab");
    Visit v;
    HWND focused = nullptr;
    // Tab is pressed when Ctrl has already been captured, and here it moves the focus to the
    // buttons.
    v.steps = {L"keydown Control_L", L"keyup Control_L", L"keydown Tab", L"keyup Tab"};
    v.finish = [&focused](KeyCaptureSession&, KeyCaptureDialog& d) {
        focused = GetFocus();
        EXPECT_EQ(focused, d.use_button().hwnd());
        d.use_button().invoke();
    };
    Outcome out = visit(f, CaptureKind::activation, v);
    EXPECT_EQ(v.status, "Ctrl");  // Tab was not captured
    ASSERT_TRUE(out.stored.has_value());
    EXPECT_EQ(*out.stored, std::vector<int>{17});
}

TEST(KeyCaptureDialog, AThirdKeyIsRefusedAndUseBindingWaits) {
    AppFixture f("capture-three");
    Visit v;
    // Shift and Ctrl would be a valid pair, but the third key spoils the whole chord. The refusal
    // still stands after all keys are up and does not fall back to the first two.
    v.steps = {L"keydown Shift_L", L"keydown Control_L", L"keydown a", L"keyup a", L"keyup Control_L",
               L"keyup Shift_L"};
    std::string after_use;
    bool still_open = false;
    v.finish = [&](KeyCaptureSession& s, KeyCaptureDialog& d) {
        // With nothing captured, using the binding changes only the message and leaves the dialog
        // open, so the cancel button has to end the visit.
        d.use_button().invoke();
        after_use = d.status().text();
        still_open = s.open();
        d.cancel_button().invoke();
    };
    Outcome out = visit(f, CaptureKind::activation, v);
    EXPECT_EQ(v.status, "Use at most 2 keys.");
    EXPECT_EQ(after_use, "Press your chosen key combination first.");
    EXPECT_TRUE(still_open);
    EXPECT_FALSE(out.stored.has_value());
}

TEST(KeyCaptureDialog, PresetKeyRefusesAltWithADigitAndStoresRightAltAsAlt) {
    AppFixture f("capture-preset");
    Visit chord;
    // Alt with a digit is two keys, one more than the preset key allows, and the message uses the
    // singular "key" for that limit.
    chord.steps = {L"keydown Alt_L", L"keydown 1", L"keyup 1", L"keyup Alt_L"};
    chord.finish = [](KeyCaptureSession&, KeyCaptureDialog& d) { d.cancel_button().invoke(); };
    Outcome refused = visit(f, CaptureKind::preset_modifier, chord);
    EXPECT_EQ(chord.title, "Choose preset key");
    EXPECT_EQ(chord.status, "Use at most 1 key.");
    EXPECT_FALSE(refused.stored.has_value());

    Visit right_alt;
    right_alt.steps = {L"keydown Alt_R", L"keyup Alt_R"};
    right_alt.finish = use_binding;
    Outcome stored = visit(f, CaptureKind::preset_modifier, right_alt);
    EXPECT_EQ(right_alt.status, "Alt");
    ASSERT_TRUE(stored.stored.has_value());
    // The right Alt key has a code of its own, 165, but the general code 18 is what must be
    // stored.
    EXPECT_EQ(*stored.stored, (std::vector<int>{18}));
}

TEST(KeyCaptureDialog, OpensOnceAndClosingFromOutsideStoresNothing) {
    AppFixture f("capture-outside");
    Visit v;
    v.steps = {L"keydown b", L"keyup b"};
    bool second_opened = false;
    v.finish = [&](KeyCaptureSession& s, KeyCaptureDialog& d) {
        // A second request while one is open does nothing and returns at once.
        s.capture(CaptureKind::preset_modifier, false, [&](const std::vector<int>&) { second_opened = true; });
        // Still the first dialog: the refused request must not replace it.
        EXPECT_EQ(s.dialog(), &d);
        s.close();  // as a change of displays does
        EXPECT_FALSE(s.open());
        // The dialog object is still used after closing, which works because this runs from inside
        // the capture call that has not returned yet.
        EXPECT_FALSE(IsWindowVisible(d.hwnd()));
    };
    Outcome out = visit(f, CaptureKind::activation, v);
    EXPECT_EQ(v.status, "B");
    EXPECT_FALSE(second_opened);
    EXPECT_FALSE(out.stored.has_value());
    EXPECT_EQ(out.changes, 2);
    EXPECT_TRUE(IsWindowEnabled(f.app->root()));
}

TEST(KeyCaptureDialog, TheTitleBarCloseButtonCancels) {
    AppFixture f("capture-close");
    Visit v;
    v.steps = {L"keydown c", L"keyup c"};
    // Posted and not sent, so the close is handled after this callback has returned and not in the
    // middle of it.
    v.finish = [](KeyCaptureSession&, KeyCaptureDialog& d) { PostMessageW(d.hwnd(), WM_CLOSE, 0, 0); };
    Outcome out = visit(f, CaptureKind::activation, v);
    EXPECT_EQ(v.status, "C");
    // "C" was captured and shown, yet closing the window must not count as accepting it.
    EXPECT_FALSE(out.stored.has_value());
}

}  // namespace
}  // namespace tessiva::testing
