// The dialogs of the preset operations: the text input for a preset name
// and the choice of a preset kept from an earlier version.
#include "app/app.h"
#include "ui/dialogs/modal_dialog.h"

namespace tessiva {

// An accepted empty entry comes back as an empty string and a cancelled dialog as nullopt, so a
// caller can tell the two apart.
std::optional<std::string> App::ask_text(const std::string& title, const std::string& prompt,
                                         const std::string& initial) {
    ModalDialog dialog(ui_, root(), title, palette_values().BG, _px(24), _px(340));
    Container body = dialog.body();
    body.column.add(label(body, prompt, "body", false, 0, Anchor::left));
    RoundedEntry& entry = _entry(body, initial, 30);
    body.column.add(entry, Align::fill, _px(10));
    auto buttons = std::make_unique<Row>(Align::right);
    buttons->add(_button(body, "OK", [&dialog] { dialog.end(true); }), false, 0, _px(8));
    buttons->add(_button(body, "Cancel", [&dialog] { dialog.end(false); }, true), false);
    body.column.add(std::move(buttons), _px(16));
    dialog.on_return = [&dialog] { dialog.end(true); };
    entry.on_return = [&dialog] { dialog.end(true); };
    // Selects the whole initial text, so the first character typed replaces it.
    SendMessageW(entry.entry(), EM_SETSEL, 0, -1);

    dialog_ = &dialog;
    // Clears dialog_ on every way out, an exception from run included. Declared after dialog, it
    // is destroyed before it, so dialog_ is null by the time the dialog itself goes.
    struct Forget {
        ModalDialog*& slot;
        ~Forget() { slot = nullptr; }
    } forget{dialog_};
    bool accepted = dialog.run(entry.entry());
    if (!accepted) return std::nullopt;
    return entry.text();
}

void App::choose_archived(const std::vector<std::string>& names,
                          const std::function<bool(const std::string&)>& restore) {
    // With no names there is nothing to offer, and names.front() below needs at least one.
    if (names.empty()) return;
    ModalDialog dialog(ui_, root(), "Restore saved preset", palette_values().BG, 24, _px(340));
    Container body = dialog.body();
    body.column.add(label(body, "Presets retained from your earlier version", "heading", false, 0, Anchor::left),
                    Align::fill, 0, 14);
    RoundedCombobox& choice = _combobox(body, names.front(), names);
    body.column.add(choice, Align::fill);
    // Shared by the button and the Return key. A false from restore leaves the dialog open for
    // another choice. Capturing by reference works because run returns before dialog, choice and
    // restore go out of scope.
    auto act = [&dialog, &choice, &restore] {
        if (restore(choice.value())) dialog.end(true);
    };
    body.column.add(_button(body, "Restore preset", act), Align::left, 14);
    dialog.on_return = act;

    dialog_ = &dialog;
    // As in ask_text, declared after the dialog so that the pointer is cleared first.
    struct Forget {
        ModalDialog*& slot;
        ~Forget() { slot = nullptr; }
    } forget{dialog_};
    dialog.run(choice.combo());
}

}  // namespace tessiva
