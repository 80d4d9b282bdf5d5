/*
 * Asks for a preset name, a yes or no, or one entry of a list of archived presets. The name and
 * the list use a modal dialog built on the stack, which is recorded as the active one while it
 * runs and blocks the caller until it ends. The question goes through the message box call given
 * at construction.
 */
#include "ui/dialogs/preset_dialogs.h"

#include "ui/dialogs/modal_dialog.h"
#include "ui/views/rows.h"

namespace tessiva {

namespace {

// Records the open dialog for as long as it runs.
struct ActiveDialog {
    ActiveDialog(ModalDialog*& slot, ModalDialog& dialog) : slot(slot) { slot = &dialog; }
    ~ActiveDialog() { slot = nullptr; }
    ModalDialog*& slot;
};

}  // namespace

std::optional<std::string> PresetDialogs::ask_text(const std::string& title, const std::string& prompt,
                                                   const std::string& initial) {
    FamilyControls& c = controls_;
    ModalDialog dialog(c.ui(), owner_, title, c.palette_values().BG, c._px(24), c._px(340));
    Container body = dialog.body();
    body.column.add(rows_.label(body, prompt, "body", false, 0, Anchor::left));
    RoundedEntry& entry = c._entry(body, initial, 30);
    body.column.add(entry, Align::fill, c._px(10));
    auto buttons = std::make_unique<Row>(Align::right);
    buttons->add(c._button(body, "OK", [&dialog] { dialog.end(true); }), false, 0, c._px(8));
    buttons->add(c._button(body, "Cancel", [&dialog] { dialog.end(false); }, true), false);
    body.column.add(std::move(buttons), c._px(16));
    dialog.on_return = [&dialog] { dialog.end(true); };
    entry.on_return = [&dialog] { dialog.end(true); };
    // Selects the whole initial text, so typing replaces it.
    SendMessageW(entry.entry(), EM_SETSEL, 0, -1);

    // Declared after the dialog and so destroyed before it: active() is null again by then, even
    // when run() throws.
    ActiveDialog active(active_, dialog);
    bool accepted = dialog.run(entry.entry());
    if (!accepted) return std::nullopt;
    // The entry outlives run(). An empty text is returned as it is; only cancelling gives no
    // value.
    return entry.text();
}

bool PresetDialogs::ask_yes_no(const std::string& title, const std::string& question) {
    // Any answer but IDYES counts as no.
    return message_box_(title, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void PresetDialogs::choose_archived(const std::vector<std::string>& names,
                                    const std::function<bool(const std::string&)>& restore) {
    // names.front() below needs at least one entry.
    if (names.empty()) return;
    FamilyControls& c = controls_;
    ModalDialog dialog(c.ui(), owner_, "Restore saved preset", c.palette_values().BG, 24, c._px(340));
    Container body = dialog.body();
    body.column.add(rows_.label(body, "Presets retained from your earlier version", "heading", false, 0, Anchor::left),
                    Align::fill, 0, 14);
    RoundedCombobox& choice = c._combobox(body, names.front(), names);
    body.column.add(choice, Align::fill);
    // Shared by the button and Return. The dialog closes only when restore returns true, so after
    // a refusal the user can choose again.
    auto act = [&dialog, &choice, &restore] {
        if (restore(choice.value())) dialog.end(true);
    };
    body.column.add(c._button(body, "Restore preset", act), Align::left, 14);
    dialog.on_return = act;

    ActiveDialog active(active_, dialog);
    dialog.run(choice.combo());
}

}  // namespace tessiva
