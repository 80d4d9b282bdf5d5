#pragma once
// The undo history of one editing session: each step is one change of the
// zones (a drag, a nudge, a command, typed values) with the zones and the
// selection before and after it. Undoing a step restores what was before it
// and keeps the step for redoing; a new change forgets what was undone. The
// oldest steps go once there are more than LIMIT.

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "core/layout/geometry.h"

namespace tessiva {

struct EditorState {
    std::vector<Rect> zones;  // normalised
    std::size_t selected = 0;
    friend bool operator==(const EditorState&, const EditorState&) = default;
};

class EditHistory {
public:
    static constexpr std::size_t LIMIT = 200;

    // One change from before to after.
    void record(EditorState before, EditorState after);
    // The last step ends at after instead (a held key is one step). Only
    // while nothing was undone since that step was recorded.
    bool amend_last(EditorState after);
    // The state before the last step, which becomes redoable; absent when
    // there is nothing to undo.
    std::optional<EditorState> undo();
    // The state after the step undone last; absent when there is none.
    std::optional<EditorState> redo();

    bool can_undo() const { return !done_.empty(); }
    bool can_redo() const { return !undone_.empty(); }
    std::size_t steps() const { return done_.size(); }

private:
    struct Step {
        EditorState before;
        EditorState after;
    };
    std::deque<Step> done_;
    std::vector<Step> undone_;
};

}  // namespace tessiva
