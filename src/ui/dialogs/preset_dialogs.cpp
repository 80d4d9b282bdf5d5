/*
 * Asks the user about presets: a text with an optional check, a yes/no question, a pick from a
 * list, and a file path through the Windows open and save dialogs. The two dialogs laid out here
 * live on the stack of their method; `active_` points to them while run() is busy, and their
 * buttons answer through lambdas that refer to locals of that same call. Refusals and yes/no
 * questions go through the `message_box_` handed to the constructor. The file dialogs leave
 * `active_` alone and share one helper.
 */
#include "ui/dialogs/preset_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <cwchar>

#include "core/platform/windows_text.h"
#include "ui/controls/focus_return.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/views/rows.h"

namespace tessiva {

namespace {

// Records the open dialog for as long as it runs.
struct ActiveDialog {
    // Holds the slot by reference, so the destructor clears that same pointer on every way out, an
    // exception from run() included.
    ActiveDialog(ModalDialog*& slot, ModalDialog& dialog) : slot(slot) { slot = &dialog; }
    ~ActiveDialog() { slot = nullptr; }
    ModalDialog*& slot;
};

}  // namespace

std::optional<std::string> PresetDialogs::ask_text(const std::string& title, const std::string& prompt,
                                                   const std::string& initial, const TextCheck& check) {
    FamilyControls& c = controls_;
    ModalDialog dialog(c.ui(), owner_, title, c.palette_values().BG, c._px(24), c._px(340));
    Container body = dialog.body();
    body.column.add(rows_.label(body, prompt, "body", false, 0, Anchor::left));
    RoundedEntry& entry = c._entry(body, initial, 30);
    body.column.add(entry, Align::fill, c._px(10));
    // A refused text is told over the dialog, which stays with the text selected for retyping.
    RoundedEntry* typed = &entry;
    // Shared by the OK button and by Return in the dialog and in the entry, so no way of accepting
    // gets past the check. It refers to locals and to the caller's `check`, which stay alive until
    // run() has returned.
    auto accept = [this, &dialog, typed, &check] {
        if (check) {
            // The check answers with the reason for a refusal, or nullopt when the text will do.
            // Without a check any text is accepted, an empty one too.
            if (const std::optional<std::string> refused = check(typed->text())) {
                message_box_("Tessiva", *refused, MB_OK | MB_ICONERROR);
                SetFocus(typed->entry());
                SendMessageW(typed->entry(), EM_SETSEL, 0, -1);
                return;
            }
        }
        dialog.end(true);
    };
    auto buttons = std::make_unique<Row>(Align::right);
    buttons->add(c._button(body, "OK", accept), false, 0, c._px(8));
    buttons->add(c._button(body, "Cancel", [&dialog] { dialog.end(false); }, true), false);
    body.column.add(std::move(buttons), c._px(16));
    dialog.on_return = accept;
    entry.on_return = accept;
    SendMessageW(entry.entry(), EM_SETSEL, 0, -1);

    ActiveDialog active(active_, dialog);
    bool accepted = dialog.run(entry.entry());
    if (!accepted) return std::nullopt;
    return entry.text();
}

bool PresetDialogs::ask_yes_no(const std::string& title, const std::string& question) {
    // "No" is the default button, so a hasty Return declines. Every result but IDYES counts as no.
    return message_box_(title, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void PresetDialogs::choose_archived(const std::vector<std::string>& names,
                                    const std::function<bool(const std::string&)>& restore) {
    // Needed before names.front() below, which has no meaning for an empty list.
    if (names.empty()) return;
    FamilyControls& c = controls_;
    ModalDialog dialog(c.ui(), owner_, "Restore saved preset", c.palette_values().BG, 24, c._px(340));
    Container body = dialog.body();
    body.column.add(rows_.label(body, "Presets retained from your earlier version", "heading", false, 0, Anchor::left),
                    Align::fill, 0, 14);
    RoundedCombobox& choice = c._combobox(body, names.front(), names);
    body.column.add(choice, Align::fill);
    auto act = [&dialog, &choice, &restore] {
        // When `restore` returns false the dialog stays open for another choice.
        if (restore(choice.value())) dialog.end(true);
    };
    body.column.add(c._button(body, "Restore preset", act), Align::left, 14);
    dialog.on_return = act;

    ActiveDialog active(active_, dialog);
    dialog.run(choice.combo());
}

}  // namespace tessiva

namespace tessiva {
namespace {

// Pairs of label and pattern, each ended by a null. The literal's own terminator supplies the
// second null that ends the list.
constexpr wchar_t kPresetFilter[] = L"Tessiva presets (*.json)\0*.json\0All files (*.*)\0*.*\0";

// A name Windows accepts as a file name: the characters it refuses become "_".
std::wstring file_name_of(const std::string& name) {
    std::wstring out = widen(name);
    // For example "A/B: 2" becomes "A_B_ 2".
    for (wchar_t& c : out)
        if (c < 32 || std::wcschr(L"<>:\"/\\|?*", c)) c = L'_';
    return out;
}

// Both file dialogs share the filter and the owner; `buffer` holds the
// suggested name in and the chosen path out.
std::optional<std::filesystem::path> ask_file_path(HWND owner, std::wstring buffer, const wchar_t* title,
                                                   DWORD flags, bool saving) {
    // The name stays at the front and 1040 nulls follow it, so a name of 10 characters gives a
    // buffer of 1050 for the chosen path.
    buffer.resize(buffer.size() + MAX_PATH * 4, L'\0');
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = kPresetFilter;
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    request.lpstrTitle = title;
    request.lpstrDefExt = L"json";
    request.Flags = flags | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    FocusReturn back;
    // Cancelling and a failed call both come back as nullopt.
    if (!(saving ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request))) return std::nullopt;
    // c_str() ends the path at its first null; the string itself still has the padding.
    return std::filesystem::path(buffer.c_str());
}

}  // namespace

std::optional<std::filesystem::path> PresetDialogs::ask_export_path(const std::string& suggested_name) {
    return ask_file_path(owner_, file_name_of(suggested_name), L"Export preset", OFN_OVERWRITEPROMPT, true);
}

std::optional<std::filesystem::path> PresetDialogs::ask_import_path() {
    return ask_file_path(owner_, L"", L"Import preset", OFN_FILEMUSTEXIST, false);
}

}  // namespace tessiva
