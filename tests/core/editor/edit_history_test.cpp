// The undo history of one editing session, on its own.
#include <gtest/gtest.h>

#include "core/editor/edit_history.h"

namespace tessiva {
namespace {

// A state told apart by one zone's x.
EditorState at(double x, std::size_t selected = 0) { return {{Rect{x, 0, 0.1, 1}}, selected}; }

TEST(EditHistory, UndoesAndRedoesStepByStepAndANewChangeForgetsWhatWasUndone) {
    EditHistory h;
    EXPECT_FALSE(h.can_undo());
    EXPECT_FALSE(h.undo());
    EXPECT_FALSE(h.redo());
    h.record(at(0), at(0.1, 1));
    h.record(at(0.1, 1), at(0.2, 2));
    EXPECT_EQ(h.undo(), at(0.1, 1));  // the state before the last step
    EXPECT_TRUE(h.can_redo());
    EXPECT_EQ(h.undo(), at(0));
    EXPECT_FALSE(h.can_undo());
    EXPECT_EQ(h.redo(), at(0.1, 1));  // the state after the step
    EXPECT_EQ(h.redo(), at(0.2, 2));
    EXPECT_FALSE(h.redo());
    EXPECT_EQ(h.undo(), at(0.1, 1));
    h.record(at(0.1, 1), at(0.5));
    EXPECT_FALSE(h.can_redo());
    EXPECT_EQ(h.undo(), at(0.1, 1));
    EXPECT_EQ(h.undo(), at(0));
}

TEST(EditHistory, KeepsTheLatestStepsUpToTheLimit) {
    static_assert(EditHistory::LIMIT >= 100);
    EditHistory h;
    const std::size_t changes = EditHistory::LIMIT + 7;
    for (std::size_t i = 0; i < changes; ++i) h.record(at(i / 1000.0), at((i + 1) / 1000.0));
    EXPECT_EQ(h.steps(), EditHistory::LIMIT);
    std::optional<EditorState> last;
    for (std::size_t i = 0; i < EditHistory::LIMIT; ++i) last = h.undo();
    EXPECT_EQ(last, at(7 / 1000.0));  // the first seven steps are gone
    EXPECT_FALSE(h.undo());
}

TEST(EditHistory, AmendingTheLastStepMakesOneStepOfMany) {
    EditHistory h;
    EXPECT_FALSE(h.amend_last(at(0.3)));  // nothing to amend
    h.record(at(0), at(0.1));
    EXPECT_TRUE(h.amend_last(at(0.2)));
    EXPECT_TRUE(h.amend_last(at(0.3)));
    EXPECT_EQ(h.steps(), 1u);
    EXPECT_EQ(h.undo(), at(0));
    EXPECT_FALSE(h.amend_last(at(0.4)));  // not after an undo
    EXPECT_EQ(h.redo(), at(0.3));
}

}  // namespace
}  // namespace tessiva
