/*
 * Works out the check-box values and the texts of the placement form in functions that keep no
 * state between calls. place_refusal comes before a placement; place_outcome turns its result into
 * a status line, using placed_sentence when a zone is known. Later, status_for_selection picks
 * between that saved sentence and the controller's own status.
 */
#include "shell/placement/place_form.h"

#include "shell/placement/window_rows.h"

namespace tessiva {

RememberKeep with_remember(RememberKeep checks, bool remember) {
    checks.remember = remember;
    if (!remember) checks.keep = false;
    return checks;
}

RememberKeep with_keep(RememberKeep checks, bool keep) {
    checks.keep = keep;
    if (keep) checks.remember = true;
    return checks;
}

std::string place_refusal(bool window_selected, bool paused) {
    if (!window_selected) return SELECT_WINDOW_FIRST;
    if (paused) return RESUME_FIRST;
    return {};
}

std::string placed_sentence(const std::string& name, int zone_number, RememberKeep checks) {
    std::string text = "Placed ";
    text += name.empty() ? std::string("the window") : "\xE2\x80\x9C" + name + "\xE2\x80\x9D";
    text += " in zone " + std::to_string(zone_number);
    // Keep is tested first because it comes with Remember; the other order would hide the Keep
    // wording.
    if (checks.keep)
        text += " and will keep it there";
    else if (checks.remember)
        text += " and remembered its program";
    return text + ".";
}

PlaceOutcome place_outcome(const PlaceResult& result) {
    PlaceOutcome outcome;
    outcome.render_page = result.checks.remember && result.succeeded;
    // A success without a zone number falls through to the controller's status, then to the plain
    // sentence.
    if (result.succeeded && result.zone_number)
        outcome.status = placed_sentence(result.name, *result.zone_number, result.checks);
    else if (result.controller_status)
        outcome.status = *result.controller_status;
    else
        outcome.status = result.succeeded ? WINDOW_PLACED : PLACEMENT_NOT_COMPLETED;
    return outcome;
}

std::string status_for_selection(const std::unordered_map<WindowHandle, std::string>& status,
                                 std::optional<WindowHandle> selected, const std::optional<PlacedNote>& note) {
    if (selected && note && note->window == *selected) {
        auto it = status.find(*selected);
        const std::optional<std::string> now =
            it == status.end() ? std::nullopt : std::optional<std::string>(it->second);
        // Two absent statuses compare equal, so a note taken when the controller had none holds
        // until one appears.
        if (now == note->controller_status) return note->sentence;
    }
    return selection_status(status, selected);
}

}  // namespace tessiva
