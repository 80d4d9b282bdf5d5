/*
 * Steps move between the ends of done_ and undone_, so redo returns them in the reverse order of
 * undo.
 */
#include "core/editor/edit_history.h"

namespace tessiva {

void EditHistory::record(EditorState before, EditorState after) {
    undone_.clear();
    done_.push_back({std::move(before), std::move(after)});
    // The 201st step pushes out the first.
    if (done_.size() > LIMIT) done_.pop_front();
}

bool EditHistory::amend_last(EditorState after) {
    // After an undo the end of done_ is an older step, which must keep its own result.
    if (done_.empty() || !undone_.empty()) return false;
    done_.back().after = std::move(after);
    return true;
}

std::optional<EditorState> EditHistory::undo() {
    if (done_.empty()) return std::nullopt;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return undone_.back().before;
}

std::optional<EditorState> EditHistory::redo() {
    if (undone_.empty()) return std::nullopt;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back().after;
}

}  // namespace tessiva
