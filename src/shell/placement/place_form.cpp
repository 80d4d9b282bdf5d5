/*
 * Pure decisions behind the placement form: each function works from its arguments alone and
 * changes no shared state.
 */
#include "shell/placement/place_form.h"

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
    // With no selection during a pause, the request to select a window wins.
    if (!window_selected) return SELECT_WINDOW_FIRST;
    if (paused) return RESUME_FIRST;
    return {};
}

PlaceOutcome place_outcome(bool remember, bool succeeded, const std::string* controller_status) {
    PlaceOutcome outcome;
    // Status stays empty here because the page is rendered again; even a supplied controller
    // status is ignored.
    if (remember && succeeded) {
        outcome.render_page = true;
        return outcome;
    }
    if (controller_status)
        outcome.status = *controller_status;
    else
        outcome.status = succeeded ? WINDOW_PLACED : PLACEMENT_NOT_COMPLETED;
    return outcome;
}

}  // namespace tessiva
