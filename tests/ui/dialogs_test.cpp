// The preset dialogs driven as a user would: the text input for a name and
// the choice of a preset kept from an earlier version.
#include <gtest/gtest.h>

#include <functional>

#include "app_fixture.h"
#include "core/settings/settings_document.h"
#include "ui/dialogs/modal_dialog.h"

namespace tessiva::testing {
namespace {

// Operates the app's modal dialogs from inside their own message loop. Invoking a button that
// opens a dialog returns only once the dialog has closed, so when_dialog_opens is called first:
// its timer waits for the dialog, records title and owner state in DialogScript and runs act,
// which must see to it that the dialog closes. Afterwards the tests compare the saved file, the
// configuration in memory and the recorded boxes. The settings text leaves index 2 as the first
// empty slot, and its archive holds "Old", which is free, and "Work", which clashes with a preset
// in use.
const char* const kTwoPresetsWithArchive = R"({"schema": 3, "selected": "My workspace",
  "slots": ["My workspace", "Work", null, null, null, null, null, null, null],
  "layouts": {"My workspace": {"zones": [{"x":0,"y":0,"w":1,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0},
              "Work": {"zones": [{"x":0,"y":0,"w":0.5,"h":1},{"x":0.5,"y":0,"w":0.5,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0}},
  "archived_layouts": {"Old": {"zones": [{"x":0,"y":0,"w":1,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0},
                       "Work": {"zones": [{"x":0,"y":0,"w":1,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0}}})";

// What the user does once the dialog is open; runs inside its loop.
struct DialogScript {
    // Copied while the dialog is open, because the tests read it after the dialog has gone. It
    // stays empty if no dialog was ever found.
    std::string title;
    // Starts as true, so a false value proves that the timer really saw a disabled owner.
    bool owner_enabled = true;
    std::function<void(ModalDialog&)> act;
    // Kept in the script so that the timer callbacks can call it again; the script must therefore
    // outlive the waiting timers.
    std::function<void()> poll;
};

// Arms a timer that finds the open dialog and acts on it.
void when_dialog_opens(App& app, DialogScript& script) {
    script.poll = [&app, &script] {
        ModalDialog* dialog = app.active_dialog();
        if (!dialog) {
            // No dialog yet, so it arms the timer again and keeps trying until one is active.
            app.schedule(20, [&script] { script.poll(); });
            return;
        }
        // Title and owner state are taken before act runs, since act may close the dialog.
        script.title = dialog->title();
        script.owner_enabled = IsWindowEnabled(app.root()) != FALSE;
        script.act(*dialog);
    };
    app.schedule(20, [&script] { script.poll(); });
}

template <class W>
W* find_widget(ModalDialog& dialog) {
    // Returns the first widget of the type in the store's order, or null if there is none; the
    // dialog keeps ownership.
    for (const auto& w : dialog.widgets().widgets())
        if (auto* found = dynamic_cast<W*>(w.get())) return found;
    return nullptr;
}

RoundedButton* find_button(const WidgetStore& store, const std::string& text) {
    // Needs both a RoundedButton and the exact text, so a label with the same words does not
    // match.
    for (const auto& w : store.widgets())
        if (auto* b = dynamic_cast<RoundedButton*>(w.get()); b && b->text() == text) return b;
    return nullptr;
}

TEST(NameDialog, EmptySlotCreatesAPresetFromTheTypedName) {
    AppFixture f("dialog-create", kTwoPresetsWithArchive);
    std::string initial;
    DialogScript script;
    script.act = [&initial](ModalDialog& d) {
        RoundedEntry* entry = find_widget<RoundedEntry>(d);
        initial = entry->text();
        entry->set_text("  Focus  ");
        // Posted and not sent, so that act returns before the Return key closes the dialog it is
        // working on.
        PostMessageW(entry->entry(), WM_KEYDOWN, VK_RETURN, 0);
    };
    when_dialog_opens(*f.app, script);
    // Index 2 is an empty slot, so its button opens the dialog for a new preset. The call comes
    // back after the dialog has closed, and the checks below rely on that.
    f.home()->preset_buttons()[2]->invoke();
    EXPECT_EQ(script.title, "Create preset");
    EXPECT_FALSE(script.owner_enabled);  // the dialog holds the input grab
    // The suggested name counts slots from one, so index 2 gives "Preset 3".
    EXPECT_EQ(initial, "Preset 3");
    EXPECT_TRUE(IsWindowEnabled(f.app->root()));
    EXPECT_EQ(f.app->active_dialog(), nullptr);
    Json saved = load_config(f.config);
    // Read back from the settings file and not from memory; the spaces typed around the name are
    // gone.
    EXPECT_EQ(saved["slots"][2], "Focus");
    EXPECT_EQ(saved["selected"], "Focus");
    EXPECT_TRUE(f.home()->preset_buttons()[2]->selected());
    // The bytes C2 B7 are the middle dot in UTF-8, and the number is again the slot index plus
    // one.
    EXPECT_EQ(f.home()->preset_title()->text(), "3 \xC2\xB7 Focus");
}

TEST(NameDialog, EscapeCancelsAndChangesNothing) {
    AppFixture f("dialog-escape", kTwoPresetsWithArchive);
    DialogScript script;
    script.act = [](ModalDialog& d) {
        PostMessageW(find_widget<RoundedEntry>(d)->entry(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    when_dialog_opens(*f.app, script);
    for (const auto& w : f.app->page()->widgets().widgets())
        if (auto* b = dynamic_cast<RoundedButton*>(w.get()); b && b->text() == "Rename") b->invoke();
    EXPECT_EQ(script.title, "Rename preset");
    EXPECT_EQ(f.app->config()["selected"], "My workspace");
    // Cancelling is not an error, so no box may have been shown.
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_TRUE(IsWindowEnabled(f.app->root()));
}

TEST(NameDialog, CarriesTheProgramIconAndIsSizedForItsDpi) {
    AppFixture f("dialog-icon", kTwoPresetsWithArchive);
    HICON big = nullptr, small = nullptr, main_small = nullptr;
    RECT client{}, outer{};
    DialogScript script;
    script.act = [&](ModalDialog& d) {
        big = reinterpret_cast<HICON>(SendMessageW(d.hwnd(), WM_GETICON, ICON_BIG, 0));
        small = reinterpret_cast<HICON>(SendMessageW(d.hwnd(), WM_GETICON, ICON_SMALL, 0));
        GetClientRect(d.hwnd(), &client);
        GetWindowRect(d.hwnd(), &outer);
        PostMessageW(find_widget<RoundedEntry>(d)->entry(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    // Asked for before the dialog opens, so that the dialog's small icon can be compared with the
    // very same handle.
    main_small = reinterpret_cast<HICON>(SendMessageW(f.app->root(), WM_GETICON, ICON_SMALL, 0));
    when_dialog_opens(*f.app, script);
    f.home()->preset_buttons()[2]->invoke();
    ASSERT_EQ(script.title, "Create preset");
    EXPECT_NE(big, nullptr);
    EXPECT_NE(small, nullptr);
    EXPECT_EQ(small, main_small);
    // The frame around the content is the one Windows gives this style at this DPI.
    RECT expected = client;
    // Grows the client rectangle by the frame that belongs to these styles, which have to match
    // the dialog's own. Only widths and heights are compared below, because the two rectangles
    // have different origins.
    AdjustWindowRectEx(&expected, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, FALSE,
                       WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
    EXPECT_EQ(outer.right - outer.left, expected.right - expected.left);
    EXPECT_EQ(outer.bottom - outer.top, expected.bottom - expected.top);
}

TEST(NameDialog, ATakenOrTooLongNameIsRefusedAndTheDialogKeepsWhatWasTyped) {
    AppFixture f("dialog-taken", kTwoPresetsWithArchive);
    DialogScript script;
    bool still_open = false;
    // The start values are ones that the checks reject, so a selection that was never read back
    // cannot pass as 0 to 81.
    DWORD selection_start = 99, selection_end = 0;
    std::string kept;
    script.act = [&](ModalDialog& d) {
        RoundedEntry* entry = find_widget<RoundedEntry>(d);
        entry->set_text("Work");
        // "Work" is already a preset, so OK is refused and act goes on with the same dialog.
        find_button(d.widgets(), "OK")->invoke();
        // One character over the limit of 80, the shortest name that is refused for its length.
        entry->set_text(std::string(81, 'x'));
        find_button(d.widgets(), "OK")->invoke();
        // Refused twice, it is still open with the text kept and selected.
        still_open = f.app->active_dialog() == &d;
        kept = entry->text();
        SendMessageW(entry->entry(), EM_GETSEL, reinterpret_cast<WPARAM>(&selection_start),
                     reinterpret_cast<LPARAM>(&selection_end));
        entry->set_text("Fresh");
        // The third try is accepted and closes the dialog, which lets the "Duplicate" call below
        // return.
        find_button(d.widgets(), "OK")->invoke();
    };
    when_dialog_opens(*f.app, script);
    for (const auto& w : f.app->page()->widgets().widgets())
        if (auto* b = dynamic_cast<RoundedButton*>(w.get()); b && b->text() == "Duplicate") b->invoke();
    EXPECT_EQ(script.title, "Duplicate preset");
    // One box for each refusal; the count is asserted first because the entries are read by index.
    ASSERT_EQ(f.boxes.size(), 2u);
    EXPECT_EQ(f.boxes[0].text, "That name already exists. Choose a different name.");
    EXPECT_EQ(f.boxes[1].text, "Use a preset name of 80 characters or fewer.");
    EXPECT_TRUE(still_open);
    EXPECT_EQ(kept, std::string(81, 'x'));
    EXPECT_EQ(selection_start, 0u);
    EXPECT_EQ(selection_end, 81u);
    // Two presets plus the copy; the refused names added nothing.
    EXPECT_EQ(f.app->config()["layouts"].size(), 3u);
    EXPECT_EQ(f.app->config()["selected"], "Fresh");
}

TEST(DeleteQuestion, NoIsTheDefaultAnswer) {
    AppFixture f("dialog-delete-default", kTwoPresetsWithArchive);
    f.app->shell().delete_layout();
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].title, "Delete preset");
    // The mask leaves only the default button bits, and the second button of a Yes/No box is "No".
    EXPECT_EQ(f.boxes[0].flags & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_EQ(f.app->config()["layouts"].size(), 2u);  // the box was not answered "Yes"
}

TEST(ArchiveDialog, RestoresTheChosenPresetIntoTheFirstEmptySlot) {
    AppFixture f("dialog-archive", kTwoPresetsWithArchive);
    // The bytes E2 80 A6 are the ellipsis in UTF-8, and the button is found only with them.
    RoundedButton* restore = find_button(f.app->page()->widgets(), "Restore saved preset\xE2\x80\xA6");
    ASSERT_NE(restore, nullptr);
    std::vector<std::string> offered;
    std::string heading;
    DialogScript script;
    script.act = [&](ModalDialog& d) {
        RoundedCombobox* combo = find_widget<RoundedCombobox>(d);
        offered = combo->values();
        // Each label overwrites the one before, so heading ends up as the text of the last label
        // in the dialog.
        for (const auto& w : d.widgets().widgets())
            if (auto* l = dynamic_cast<Label*>(w.get())) heading = l->text();
        // Checked before anything is chosen, so this is the dialog's own first choice.
        EXPECT_EQ(combo->value(), "Old");
        find_button(d.widgets(), "Restore preset")->invoke();
    };
    when_dialog_opens(*f.app, script);
    restore->invoke();
    EXPECT_EQ(script.title, "Restore saved preset");
    EXPECT_EQ(heading, "Presets retained from your earlier version");
    EXPECT_EQ(offered, (std::vector<std::string>{"Old", "Work"}));
    Json saved = load_config(f.config);
    EXPECT_EQ(saved["slots"][2], "Old");
    EXPECT_EQ(saved["selected"], "Old");
    // Restoring moves the preset: it is now in slot index 2 and no longer in the archive.
    EXPECT_FALSE(saved["archived_layouts"].contains("Old"));
    // The view was rendered again and the archive still holds "Work".
    EXPECT_NE(find_button(f.app->page()->widgets(), "Restore saved preset\xE2\x80\xA6"), nullptr);
    EXPECT_TRUE(f.home()->preset_buttons()[2]->selected());
}

TEST(ArchiveDialog, ANameInUseKeepsTheDialogOpenWithTheError) {
    AppFixture f("dialog-archive-taken", kTwoPresetsWithArchive);
    bool still_open = false;
    DialogScript script;
    script.act = [&](ModalDialog& d) {
        RoundedCombobox* combo = find_widget<RoundedCombobox>(d);
        // The archive has a "Work" and so do the active presets, which makes this the choice that
        // must be refused.
        combo->set_value("Work");
        // Return on the combo box runs the dialog's default action.
        PostMessageW(combo->combo(), WM_KEYDOWN, VK_RETURN, 0);
        // Gives the posted Return time to be handled before looking at the dialog. The refused
        // dialog would stay open for good, so WM_CLOSE then ends it and the invoke below can
        // return.
        f.app->schedule(100, [&still_open, &d, &f] {
            still_open = f.app->active_dialog() == &d;
            PostMessageW(d.hwnd(), WM_CLOSE, 0, 0);
        });
    };
    when_dialog_opens(*f.app, script);
    find_button(f.app->page()->widgets(), "Restore saved preset\xE2\x80\xA6")->invoke();
    EXPECT_TRUE(still_open);
    ASSERT_GE(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].text, "Rename the active preset with this name first.");
    // Both counts are as they were in the settings text, so the refusal neither took "Work" out of
    // the archive nor added a preset.
    EXPECT_EQ(f.app->config()["archived_layouts"].size(), 2u);
    EXPECT_EQ(f.app->config()["layouts"].size(), 2u);
}

}  // namespace
}  // namespace tessiva::testing
