// The passing card shown while the main window is hidden.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "imaging/raster/png.h"
#include "ui/feedback/feedback_card.h"
#include "win/desktop/screen_capture.h"

namespace tessiva::testing {
namespace {

TEST(FeedbackCard, OpacityFadesInStandsAndFadesOut) {
    EXPECT_EQ(feedback_opacity(0), 0);
    EXPECT_EQ(feedback_opacity(FeedbackCard::FADE_IN_MS / 2.0), 128);
    EXPECT_EQ(feedback_opacity(FeedbackCard::FADE_IN_MS), 255);
    EXPECT_EQ(feedback_opacity(FeedbackCard::FADE_IN_MS + FeedbackCard::STAND_MS - 1), 255);
    EXPECT_LT(feedback_opacity(FeedbackCard::FADE_IN_MS + FeedbackCard::STAND_MS + FeedbackCard::FADE_OUT_MS / 2.0),
              200);
    EXPECT_EQ(feedback_opacity(FeedbackCard::FADE_IN_MS + FeedbackCard::STAND_MS + FeedbackCard::FADE_OUT_MS), -1);
    // The whole card lasts between one and two seconds.
    const int total = FeedbackCard::FADE_IN_MS + FeedbackCard::STAND_MS + FeedbackCard::FADE_OUT_MS;
    EXPECT_GE(total, 1000);
    EXPECT_LE(total, 2000);
}

TEST(FeedbackCard, ShownOnlyWhileTheMainWindowIsHiddenClickThroughAndNeverFocused) {
    AppFixture f("feedback-card");
    f.app->feedback("Management paused.");
    EXPECT_EQ(f.app->feedback_card(), nullptr);  // the window is shown: its notice says it
    ShowWindow(f.app->root(), SW_HIDE);
    const HWND focused = GetFocus();
    f.app->feedback("Management paused.");
    const FeedbackCard* card = f.app->feedback_card();
    ASSERT_NE(card, nullptr);
    pump(300);
    ASSERT_TRUE(card->visible());
    EXPECT_EQ(card->text(), "Management paused.");
    const HWND window = card->hwnd();
    const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_LAYERED);
    EXPECT_TRUE(ex & WS_EX_TRANSPARENT);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    EXPECT_EQ(window_text(window), "Tessiva feedback");
    EXPECT_EQ(GetFocus(), focused);
    // At the bottom centre of the work area of the display under the pointer.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT at = card->bounds();
    EXPECT_LT(std::abs((at.left + at.right) / 2 - (work.left + work.right) / 2), 2);
    EXPECT_LT(at.bottom, work.bottom);
    EXPECT_GT(at.top, (work.top + work.bottom) / 2);
    // For looking at it: the card and what is around it.
    char shot[MAX_PATH] = {};
    if (GetEnvironmentVariableA("TESSIVA_FEEDBACK_SHOT", shot, MAX_PATH))
        write_file(shot, encode_png(to_image(capture_screen(Rect{double(at.left - 40), double(at.top - 40),
                                                                 double(at.right - at.left + 80),
                                                                 double(at.bottom - at.top + 80)}))));
    // A second one replaces it and starts again; then it goes by itself.
    f.app->feedback("Management resumed.");
    EXPECT_EQ(card->text(), "Management resumed.");
    for (int i = 0; i < 60 && card->visible(); ++i) pump(50);
    EXPECT_FALSE(card->visible());
}

}  // namespace
}  // namespace tessiva::testing
