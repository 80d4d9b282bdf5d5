// The zone editor as a user meets it: the window over the display, the
// frozen desktop shaded and tinted, zones with outlines, numbers and handles,
// dragging with guides, the keys, the commands, the value fields, Save and
// the ways out, and the two floating panels.
#include <gtest/gtest.h>

#include "core/common/errors.h"
#include "editor_fixture.h"

namespace tessiva::testing {
namespace {

// Opens the editor on small presets through a fixture and compares the window, the pixels, the
// model, the fields and the host with values worked out by hand. Input goes in as mouse and key
// messages, as invoke() on a button, or as direct press, motion and release calls. The fixture's
// shot holds the desktop picture, from which blended() derives the exact colour a shaded or tinted
// pixel must have. A pointer move only schedules a redraw, so a test that reads the result in the
// middle of a drag runs messages with pump() first, while a release draws at once. The host counts
// writes and closes and keeps the message boxes and the config, which shows what a command did
// outside the editor.
constexpr Rgb kAmber{255, 179, 0};
constexpr Rgb kRed{0xe3, 0x4b, 0x4b};

// Zone 1 spans x 0-192, zone 2 x 384-1920; the work area ends at y 1040.
Json apart() { return preset_json(Json::array({zone_json(0, 0, 0.1, 1), zone_json(0.2, 0, 0.8, 1)})); }

// At a width of 1920 zone 1 spans x 0-1152 and zone 2 x 960-1920, so they share 192 pixels. Both
// zones count as invalid, not just the selected one.
Json overlapping() { return preset_json(Json::array({zone_json(0, 0, 0.6, 1), zone_json(0.5, 0, 0.5, 1)})); }

// Shift held for GetKeyState while it lives.
class ShiftHeld {
public:
    // Sets the high bit of VK_SHIFT, which GetKeyState reports as held, in this thread's key
    // table. The change is made in a copy, so state_ keeps the table as it was for the destructor.
    ShiftHeld() {
        GetKeyboardState(state_);
        BYTE held[256];
        std::copy(std::begin(state_), std::end(state_), held);
        held[VK_SHIFT] = 0x80;
        SetKeyboardState(held);
    }
    // Puts the whole table back. The tests therefore hold Shift inside a small block, which has to
    // end before the next key that is meant to arrive without Shift.
    ~ShiftHeld() { SetKeyboardState(state_); }

private:
    BYTE state_[256];
};

// Gives the colour the scene must show where `color` lies over the desktop picture with the given
// weight. Weight 0 returns the screenshot's own pixel; white at 0.2 over a channel of 100 gives
// 100 * 0.8 + 255 * 0.2 = 131. The point must lie inside the picture, which is read as rows of
// three bytes per pixel.
Rgb blended(const ScreenPicture& shot, int x, int y, Rgb color, double weight) {
    const std::uint8_t* p = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
    // The tests compare colours exactly, so the rounding matters: a channel of 101 under half
    // black is 50.5 and becomes 51, where cutting off the fraction would give 50.
    auto mix = [weight](int v, int c) { return static_cast<std::uint8_t>(std::lround(v * (1 - weight) + c * weight)); };
    return {mix(p[0], color.r), mix(p[1], color.g), mix(p[2], color.b)};
}

TEST(EditorWindow, CoversTheDisplayBorderlessAndOnTop) {
    struct Case {
        Rect screen;
    };
    // A display at the origin, one to its left with negative coordinates, and a small one with an
    // offset in both directions. A window placed in coordinates relative to its display would pass
    // only the first.
    for (const Case& c : {Case{{0, 0, 1920, 1080}}, Case{{-1920, 0, 1920, 1080}}, Case{{200, 100, 800, 600}}}) {
        EditorFixture f("editor-window", apart(), display_at(c.screen));
        RECT r{};
        GetWindowRect(f.canvas(), &r);
        EXPECT_EQ(r.left, c.screen.x);
        EXPECT_EQ(r.top, c.screen.y);
        EXPECT_EQ(r.right - r.left, c.screen.w);
        EXPECT_EQ(r.bottom - r.top, c.screen.h);
        const LONG_PTR style = GetWindowLongPtrW(f.canvas(), GWL_STYLE);
        const LONG_PTR ex = GetWindowLongPtrW(f.canvas(), GWL_EXSTYLE);
        EXPECT_TRUE(style & WS_POPUP);
        EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
        EXPECT_TRUE(ex & WS_EX_TOPMOST);
        EXPECT_TRUE(IsWindowVisible(f.canvas()));
        // As a window owned by the main window, the editor stays above it in the z-order. The
        // focus check after it means the keys work at once, without a first click on the zones.
        EXPECT_EQ(GetWindow(f.canvas(), GW_OWNER), f.app.app->root());
        EXPECT_EQ(GetFocus(), f.canvas());
    }
}

TEST(EditorWindow, ShowsTheDesktopShadedOutsideAndTintedInsideWithOutlinesNumbersAndHandles) {
    {
        // The main window stands in the middle of the screenshot, between two
        // zones: it is shaded, not left out.
        EditorFixture f("editor-shade", preset_json(Json::array({zone_json(0, 0, 0.3, 1), zone_json(0.7, 0, 0.3, 1)})));
        RECT main{};
        GetWindowRect(f.app.app->root(), &main);
        const int x = (main.left + main.right) / 2, y = (main.top + main.bottom) / 2;
        // Weight 0 gives the bare screenshot pixel. Were it black, shading would not change it,
        // and the next check could not tell a shaded main window from one that was left out.
        ASSERT_NE(blended(f.shot, x, y, Rgb{0, 0, 0}, 0), (Rgb{0, 0, 0}));
        EXPECT_EQ(f.pixel(x, y), blended(f.shot, x, y, Rgb{0, 0, 0}, 0.5));
        // Zone 1 reaches from x 0 to 576 here, so x 300 is tinted; with the preset used below, the
        // same point falls in the gap and is shaded.
        EXPECT_EQ(f.pixel(300, 500), blended(f.shot, 300, 500, Rgb{255, 255, 255}, 0.2));
    }
    EditorFixture f("editor-pictures", apart());
    // Between the zones: the shade (black at 50 %).
    EXPECT_EQ(f.pixel(300, 500), blended(f.shot, 300, 500, Rgb{0, 0, 0}, 0.5));
    // Inside a zone: the tint (white at 20 %).
    EXPECT_EQ(f.pixel(1000, 500), blended(f.shot, 1000, 500, Rgb{255, 255, 255}, 0.2));
    // The outline on the zone's edges, rounded corners showing the shade.
    EXPECT_EQ(f.pixel(384, 500), kAmber);
    EXPECT_EQ(f.pixel(1000, 0), kAmber);
    // One pixel in from zone 2's corner at (384, 0) is still outside the rounded outline, so it
    // shows neither the outline nor the tint.
    EXPECT_EQ(f.pixel(385, 1), blended(f.shot, 385, 1, Rgb{0, 0, 0}, 0.5));
    // A number near the top-left corner of zone 2, in the ink.
    int inked = 0;
    // Counts only pixels of exactly the ink colour in a box of 24 by 30, since smoothed glyph
    // edges are mixtures. The low threshold leaves room for the shape of the digit.
    for (int y = 10; y < 40; ++y)
        for (int x = 396; x < 420; ++x) inked += f.pixel(x, y) == kAmber;
    EXPECT_GT(inked, 5);
    // The selected zone's handles: the middle of its right edge.
    EXPECT_EQ(f.pixel(192, 520), kAmber);
    // The handle is centred on the edge at x 192, halfway down the work area (1040 / 2 = 520).
    // Four pixels out lies its ring, and seven pixels out, at x 199, the shaded gap begins again.
    EXPECT_EQ(f.pixel(192 + 4, 520), (Rgb{0, 0, 0}));  // the handle's black ring
    EXPECT_EQ(f.pixel(192 + 7, 520), blended(f.shot, 199, 520, Rgb{0, 0, 0}, 0.5));
    // What the bitmap holds reaches the screen.
    UpdateWindow(f.canvas());
    // f.pixel reads the editor's own picture, while this reads the display. UpdateWindow has to
    // come first, because it handles a pending paint at once instead of leaving it in the queue.
    WindowDc screen(nullptr);
    const COLORREF shown = GetPixel(screen.get(), 1000, 500);
    const Rgb expected = f.pixel(1000, 500);
    EXPECT_EQ(shown, RGB(expected.r, expected.g, expected.b));
}

TEST(EditorWindow, InvalidZonesAreRedWithTheWarningHint) {
    EditorFixture f("editor-invalid", overlapping());
    EXPECT_EQ(f.pixel(0, 500), kRed);
    // Zone 2 ends at x 1920, which is already off the display, so its right outline is looked for
    // in the last visible column.
    EXPECT_EQ(f.pixel(1919, 500), kRed);
    EXPECT_EQ(f.editor->hint().color(), "#e34b4b");
    // The two escaped bytes are the UTF-8 form of a middle dot. The space after them also ends the
    // second escape, which would otherwise take in any hex digits that follow.
    EXPECT_EQ(f.editor->hint().text(), "Zone 1 \xC2\xB7 Zones overlap or are too small. Adjust them before saving.");
    EditorFixture clean("editor-valid", apart());
    EXPECT_EQ(clean.editor->hint().color(), clean.app.app->colors.at("secondary").get<std::string>());
}

TEST(EditorWindow, DraggingAnEdgeNearANeighbourSnapsAndShowsADashedGuide) {
    EditorFixture f("editor-snap", apart());
    // x 192 is zone 1's right edge, so this press starts a resize and not a move, as the cursor on
    // the next line confirms.
    f.mouse(WM_LBUTTONDOWN, 192, 500, MK_LBUTTON);
    EXPECT_EQ(f.editor->cursor(), "sb_h_double_arrow");
    f.mouse(WM_MOUSEMOVE, 300, 500, MK_LBUTTON);
    f.mouse(WM_MOUSEMOVE, 378, 500, MK_LBUTTON);  // 6 px short of zone 2
    // Lets the redraw timer run. The button is still down, and the guide has to be in the picture
    // before its pixels are read.
    pump(60);
    // The pointer stopped at 378, yet the edge lands on zone 2's left edge: 384 / 1920 = 0.2.
    // Without the snap it would be 0.196875.
    EXPECT_DOUBLE_EQ(f.editor->model().zones()[0].right(), 0.2);
    // Below the work area only the guide is drawn: 4 pixels on, 4 off.
    for (int y = 1040; y < 1048; ++y) EXPECT_EQ(f.pixel(384, y) == kAmber, y < 1044) << y;
    f.mouse(WM_LBUTTONUP, 378, 500);
    EXPECT_FALSE(f.editor->model().drag());
}

TEST(EditorWindow, AltDragsNeverSnap) {
    EditorFixture f("editor-alt", apart());
    f.editor->press(192, 500);
    // The same end point as in the snapping test, but with the Alt argument set. The edge must
    // stay at 378, and the pixel checked below is the first one that the dashed guide would
    // colour.
    f.editor->motion(378, 500, true);
    f.editor->release();
    EXPECT_DOUBLE_EQ(f.editor->model().zones()[0].right(), 378 / 1920.0);
    EXPECT_FALSE(f.editor->model().guides().vertical);
    EXPECT_NE(f.pixel(384, 1040), kAmber);
}

TEST(EditorWindow, PointerMotionIsCoalescedAndOnlyTheDraggedPatchIsRebuilt) {
    EditorFixture f("editor-coalesce", apart());
    const std::size_t builds = f.editor->patch_builds();
    // One patch for each of the two zones, built on opening.
    EXPECT_EQ(builds, 2u);
    f.mouse(WM_LBUTTONDOWN, 100, 500, MK_LBUTTON);
    // Read after the press, so that a draw made by the press itself does not count towards the
    // moves.
    const int draws = f.editor->draws();
    for (int i = 1; i <= 5; ++i) f.mouse(WM_MOUSEMOVE, 100 + i * 3, 500, MK_LBUTTON);
    EXPECT_EQ(f.editor->draws(), draws);  // nothing drawn before the timer
    EXPECT_TRUE(f.editor->redraw_pending());
    pump(60);
    // Five moves end in one draw. The patch count then rises by one and not two, because zone 2
    // did not change.
    EXPECT_EQ(f.editor->draws(), draws + 1);
    EXPECT_FALSE(f.editor->redraw_pending());
    EXPECT_EQ(f.editor->patch_builds(), builds + 1);
    f.mouse(WM_MOUSEMOVE, 130, 500, MK_LBUTTON);
    f.mouse(WM_LBUTTONUP, 130, 500);
    // The move to 130 left a redraw pending. The release must take its place, or the same position
    // would be drawn twice and the count would reach draws + 3.
    EXPECT_EQ(f.editor->draws(), draws + 2);  // the release draws at once
    EXPECT_FALSE(f.editor->redraw_pending());
    // The zone follows the distance from the press, not the pointer's position: 130 - 100 = 30
    // pixels.
    EXPECT_DOUBLE_EQ(f.editor->model().zones()[0].x, 30 / 1920.0);
    EXPECT_EQ(f.editor->panel(PanelSide::top).surface_builds(), 1);
}

TEST(EditorWindow, CursorFollowsTheHandleUnderThePointer) {
    EditorFixture f("editor-cursor", apart());
    struct Case {
        int x, y;
        const char* cursor;
    };
    // Zone 1 is the selected one. The point on its right edge is 20 pixels above the handle drawn
    // at y 520, so the edge responds away from the handle too, and zone 2's corner responds
    // although that zone is not selected. The point in the gap comes last and shows that a resize
    // cursor is dropped again.
    for (const Case& c : {Case{100, 500, "fleur"}, Case{192, 500, "sb_h_double_arrow"}, Case{100, 1040, "sb_v_double_arrow"},
                          Case{192, 1040, "bottom_right_corner"}, Case{384, 0, "top_left_corner"},
                          Case{300, 500, "arrow"}}) {
        f.mouse(WM_MOUSEMOVE, c.x, c.y);
        EXPECT_EQ(f.editor->cursor(), c.cursor) << c.x << "," << c.y;
    }
}

TEST(EditorWindow, APressOutsideEveryZoneKeepsTheSelection) {
    EditorFixture f("editor-outside", apart());
    // Selects zone 2 first. With the initial selection, a press that reset the selection to the
    // first zone would go unnoticed.
    f.key(f.canvas(), VK_TAB);
    f.mouse(WM_LBUTTONDOWN, 300, 500, MK_LBUTTON);
    // Moves 20 pixels in each direction with the button down, so a drag started by mistake would
    // show in zone 2's rectangle.
    f.mouse(WM_MOUSEMOVE, 320, 520, MK_LBUTTON);
    f.mouse(WM_LBUTTONUP, 320, 520);
    EXPECT_EQ(f.editor->model().selected(), 1u);
    EXPECT_EQ(f.editor->model().zones()[1], (Rect{0.2, 0, 0.8, 1}));
}

TEST(EditorWindow, TabOnTheZonesSelectsTheNextZoneAndInAPanelTheNextControl) {
    EditorFixture f("editor-tab", apart());
    f.key(f.canvas(), VK_TAB);
    EXPECT_EQ(f.editor->model().selected(), 1u);
    EXPECT_EQ(GetFocus(), f.canvas());
    // The fields follow the selection: zone 2's x of 0.2 is shown as a percentage with three
    // decimals.
    EXPECT_EQ(f.editor->field(0).text(), "20.000");
    SetFocus(f.editor->field(1).entry());
    f.key(f.editor->field(1).entry(), VK_TAB);
    EXPECT_EQ(GetFocus(), f.editor->field(2).entry());
    EXPECT_EQ(f.editor->model().selected(), 1u);  // the zone stays
    {
        ShiftHeld shift;
        f.key(f.editor->field(2).entry(), VK_TAB);
        EXPECT_EQ(GetFocus(), f.editor->field(1).entry());
        f.key(f.canvas(), VK_TAB);
    }
    EXPECT_EQ(f.editor->model().selected(), 0u);
}

TEST(EditorWindow, ArrowsMoveAndShiftArrowsResizeTheSelectedZone) {
    EditorFixture f("editor-arrows", apart());
    f.key(f.canvas(), VK_RIGHT);
    f.key(f.canvas(), VK_DOWN);  // already at the bottom: stays
    EXPECT_DOUBLE_EQ(f.editor->model().zones()[0].x, 1 / 1920.0);
    EXPECT_DOUBLE_EQ(f.editor->model().zones()[0].y, 0);
    {
        ShiftHeld shift;
        f.key(f.canvas(), VK_LEFT);
        // Sent to a button, yet it resizes the zone: the arrows reach the selected zone from a
        // focused button as well. Together with the key before it the zone loses two pixels, from
        // 192 to 190, and 190 / 1920 is shown as 9.896.
        f.key(f.editor->button("Save")->hwnd(), VK_LEFT);
    }
    EXPECT_DOUBLE_EQ(f.editor->model().zones()[0].w, 0.1 - 2 / 1920.0);
    EXPECT_EQ(f.editor->field(2).text(), "9.896");
    // In a value field the arrows belong to the text.
    const Rect before = f.editor->model().zones()[0];
    f.key(f.editor->field(0).entry(), VK_LEFT);
    EXPECT_EQ(f.editor->model().zones()[0], before);
}

TEST(EditorWindow, TheCommandButtonsSplitRemoveAndReplaceTheZones) {
    EditorFixture f("editor-commands", apart());
    f.editor->button("Add zone")->invoke();  // zone 1 is tall: top and bottom halves
    ASSERT_EQ(f.editor->model().zones().size(), 3u);
    // The lower half is appended at the end of the list, while zone 1 keeps its place as the upper
    // half. The new zone becomes the selected one.
    EXPECT_EQ(f.editor->model().zones()[2], (Rect{0, 0.5, 0.1, 0.5}));
    EXPECT_EQ(f.editor->model().selected(), 2u);
    EXPECT_EQ(f.editor->hint().text().substr(0, 6), "Zone 3");
    f.editor->button("Remove")->invoke();
    EXPECT_EQ(f.editor->model().zones().size(), 2u);
    // The removed zone was the last in the list, so the selection falls back to the new last one,
    // index 1.
    EXPECT_EQ(f.editor->model().selected(), 1u);
    f.editor->button("Four zones")->invoke();
    EXPECT_EQ(f.editor->model().zones().size(), 4u);
    EXPECT_EQ(f.editor->model().selected(), 0u);
    f.editor->button("Two columns")->invoke();
    EXPECT_EQ(f.editor->model().zones(), (std::vector<Rect>{{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}}));
    // The terms are opening (2), Add zone (2, as both halves have a new box), Remove (0, as the
    // remaining boxes stay as they were), Four zones (4) and Two columns (2).
    EXPECT_EQ(f.editor->patch_builds(), 2u + 2 + 0 + 4 + 2);  // only zones whose box changed
    // The commands change the editor's model only; nothing is written before Save.
    EXPECT_EQ(f.host.writes, 0);
}

TEST(EditorWindow, ValueFieldsSetTheZoneOrExplainInABoxTitledZone) {
    EditorFixture f("editor-values", preset_json(Json::array({zone_json(0, 0, 0.5, 1), zone_json(0.5, 0, 0.5, 1)})));
    struct Case {
        std::size_t field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {2, "150", "Width % must be between 1 and 100."},
        {0, "60", "Zones must fit inside the workspace and have a positive size."},
        {1, "half", "Top % must be a number, such as 25.5."},
    };
    for (const Case& c : cases) {
        // Fills all four fields from the zone again, so that text left by the previous case cannot
        // decide this one. "60" is refused only in combination: left 60 plus width 50 is 110
        // percent.
        f.editor->sync_values();
        f.editor->field(c.field).set_text(c.text);
        f.key(f.editor->field(c.field).entry(), VK_RETURN);
        // Stops the test here when no box came up, since back() on an empty list is undefined.
        ASSERT_FALSE(f.host.boxes.empty());
        EXPECT_EQ(f.host.boxes.back().title, "Zone");
        EXPECT_EQ(f.host.boxes.back().text, c.message);
        EXPECT_EQ(f.editor->model().zones()[0], (Rect{0, 0, 0.5, 1}));
    }
    f.editor->sync_values();
    f.editor->field(1).set_text("10");
    f.editor->field(3).set_text("80");
    // Set applies the four fields together. A top of 10 with the old height of 100 would reach 110
    // percent and be refused, while 10 and 80 end at 90.
    f.editor->button("Set")->invoke();
    EXPECT_EQ(f.editor->model().zones()[0], (Rect{0, 0.1, 0.5, 0.8}));
    EXPECT_EQ(f.editor->field(1).text(), "10.000");
    // Still the three boxes of the refused cases: a value that is accepted shows none.
    EXPECT_EQ(f.host.boxes.size(), 3u);
}

TEST(EditorWindow, SaveStoresTheValidatedPresetAndCloses) {
    EditorFixture f("editor-save", apart());
    f.editor->button("Two columns")->invoke();
    f.editor->button("Save")->invoke();
    EXPECT_TRUE(f.host.boxes.empty());
    EXPECT_EQ(f.host.writes, 1);
    EXPECT_EQ(f.host.closes, 1);
    EXPECT_TRUE(f.editor->closed());
    EXPECT_FALSE(IsWindowVisible(f.canvas()));
    const Json& stored = f.host.config["layouts"]["Work"];
    EXPECT_EQ(stored["zones"].size(), 2u);
    EXPECT_EQ(stored["zones"][1]["x"], 0.5);
    EXPECT_EQ(stored["expand_outer"], true);  // normalised
}

TEST(EditorWindow, AFailedSaveShowsABoxTitledPresetAndStaysOpen) {
    struct Case {
        Json preset;
        bool write_fails;
        std::string message;
    };
    // The first case fails on the zones themselves. The second has valid zones and fails only when
    // the host writes.
    const Case cases[] = {
        {overlapping(), false, "Zones cannot overlap. Move or resize the selected zone."},
        {apart(), true, "[Error 5] Access is denied."},
    };
    for (const Case& c : cases) {
        EditorFixture f("editor-save-fails", c.preset);
        if (c.write_fails) f.host.write = [] { throw OsError(5, "Access is denied."); };
        // A copy, not a reference. After the failed write the config in memory must equal it
        // again, or the app would go on with a preset that was never stored.
        const Json before = f.host.config;
        f.editor->button("Save")->invoke();
        ASSERT_EQ(f.host.boxes.size(), 1u);
        EXPECT_EQ(f.host.boxes[0].title, "Preset");
        EXPECT_EQ(f.host.boxes[0].text, c.message);
        EXPECT_FALSE(f.editor->closed());
        EXPECT_TRUE(IsWindowVisible(f.canvas()));
        EXPECT_EQ(f.host.config, before);
        EXPECT_EQ(f.host.closes, 0);
    }
}

TEST(EditorWindow, CancelEscapeAndTheCloseRequestDiscardEveryChange) {
    const std::function<void(EditorFixture&)> ways[] = {
        [](EditorFixture& f) { f.editor->button("Cancel")->invoke(); },
        [](EditorFixture& f) { f.key(f.canvas(), VK_ESCAPE); },
        [](EditorFixture& f) { f.key(f.editor->field(2).entry(), VK_ESCAPE); },
        [](EditorFixture& f) { f.key(f.editor->button("Add zone")->hwnd(), VK_ESCAPE); },
        [](EditorFixture& f) { SendMessageW(f.canvas(), WM_CLOSE, 0, 0); },
    };
    // Each way out starts from a fresh editor with two unsaved changes, an added zone and a nudge.
    // The keys go to the zones, a field and a button in turn, because each of these windows
    // receives Escape itself.
    for (const auto& leave : ways) {
        EditorFixture f("editor-leave", apart());
        const Json before = f.host.config;
        f.editor->button("Add zone")->invoke();
        f.key(f.canvas(), VK_RIGHT);
        leave(f);
        EXPECT_TRUE(f.editor->closed());
        EXPECT_EQ(f.host.closes, 1);
        EXPECT_EQ(f.host.writes, 0);
        EXPECT_EQ(f.host.config, before);
        EXPECT_FALSE(IsWindowVisible(f.canvas()));
        f.editor->close();  // only the first close acts
        EXPECT_EQ(f.host.closes, 1);
    }
}

TEST(EditorWindow, PanelsDragByGripFrameAndSurfaceAndStopAtTheEdge) {
    EditorFixture f("editor-panels", apart());
    FloatingPanel& top = f.editor->panel(PanelSide::top);
    EXPECT_EQ(top.placement.x, (1920 - top.placement.width) / 2);
    EXPECT_EQ(top.placement.y, 12);
    FloatingPanel& bottom = f.editor->panel(PanelSide::bottom);
    // 12 pixels from the bottom it would hide zone 2's bottom edge (y 1040):
    // it opens just above the handle in the middle of that edge instead.
    EXPECT_EQ(bottom.placement.x, (1920 - bottom.placement.width) / 2);
    EXPECT_EQ(bottom.placement.y + bottom.placement.height, 1040 - 4 - 2);  // the radius and 2 pixels clear

    // By the grip, far beyond the top-left corner.
    HWND grip = top.grip().hwnd();
    SendMessageW(grip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    // The message carries each coordinate as a signed 16-bit word. -3000 & 0xFFFF is 0xF448, which
    // reads back as -3000.
    SendMessageW(grip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3000 & 0xFFFF, -3000 & 0xFFFF));
    SendMessageW(grip, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(top.placement.x, 0);
    EXPECT_EQ(top.placement.y, 0);
    EXPECT_TRUE(top.placement.manual);
    // The controls stand the inset into the surface; the frame reaches the
    // focus ring's margin beyond them.
    RECT frame{}, grip_rect{};
    GetWindowRect(top.frame(), &frame);
    GetWindowRect(grip, &grip_rect);
    // The panel now stands at (0, 0) on a display that starts there too, so screen positions equal
    // distances from the panel's own corner.
    EXPECT_EQ(grip_rect.left, top.inset());
    EXPECT_EQ(grip_rect.top, top.inset());
    EXPECT_EQ(frame.left, top.inset() - top.ring_margin());
    EXPECT_EQ(frame.top, top.inset() - top.ring_margin());

    // By the frame, beyond the bottom-right corner.
    SendMessageW(bottom.frame(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageW(bottom.frame(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3000, 3000));
    SendMessageW(bottom.frame(), WM_LBUTTONUP, 0, MAKELPARAM(3000, 3000));
    EXPECT_EQ(bottom.placement.x, 1920 - bottom.placement.width);
    // The limit is the display's full height of 1080, not the work area's end at 1040.
    EXPECT_EQ(bottom.placement.y, 1080 - bottom.placement.height);

    // By the surface around the frame, which leaves the zones alone.
    const std::vector<Rect> zones = f.editor->model().zones();
    // Depends on the grip drag above having put the panel at the top-left corner: y 3 then lies in
    // the strip of surface above the frame, where the press goes to the canvas. From (0, 0) the
    // drag by (100, 200) gives exactly those coordinates.
    const int sx = static_cast<int>(top.placement.x + top.placement.width / 2), sy = 3;
    f.mouse(WM_LBUTTONDOWN, sx, sy, MK_LBUTTON);
    f.mouse(WM_MOUSEMOVE, sx + 100, sy + 200, MK_LBUTTON);
    f.mouse(WM_LBUTTONUP, sx + 100, sy + 200);
    EXPECT_EQ(top.placement.x, 100);
    EXPECT_EQ(top.placement.y, 200);
    EXPECT_EQ(f.editor->model().zones(), zones);
    EXPECT_EQ(top.surface_builds(), 1);  // the same size: the surface is reused
    // The scene shows the surface where the panel now is.
    EXPECT_EQ(f.pixel(100 + static_cast<int>(top.placement.width) / 2, 200 + 8),
              parse_hex_color(f.app.app->colors.at("surface").get<std::string>()));
}

TEST(EditorWindow, TheCaptionsAndTheHintAreTextsOfTheFrameThatAPressDoesNotDrag) {
    EditorFixture f("editor-panel-texts", apart());
    FloatingPanel& bottom = f.editor->panel(PanelSide::bottom);
    std::vector<std::string> texts;
    for (const auto& text : bottom.texts()) texts.push_back(text->text());
    // Four captions and the hint; the indexes used below rely on this count and order.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
              (std::vector<std::string>{"Left %", "Top %", "Width %", "Height %"}));
    EXPECT_EQ(texts[4], f.editor->hint().text());
    // The keys are named in the top panel, under its buttons.
    FloatingPanel& top = f.editor->panel(PanelSide::top);
    ASSERT_EQ(top.texts().size(), 1u);
    EXPECT_EQ(top.texts()[0]->text(),
              "F6 moves between the zones and the panels; Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+S saves.");
    RECT save{};
    GetWindowRect(f.editor->button("Save")->hwnd(), &save);
    // Brings the button from screen coordinates into the frame's own, in which the texts give
    // their bounds. The 2 makes the call convert both corners of the rectangle.
    MapWindowPoints(nullptr, top.frame(), reinterpret_cast<POINT*>(&save), 2);
    EXPECT_GT(f.editor->keys_hint().bounds().top, save.bottom);
    // Each caption stands above its field, the hint below the row.
    for (std::size_t i = 0; i < 4; ++i) {
        RECT field{};
        GetWindowRect(f.editor->field(i).hwnd(), &field);
        MapWindowPoints(nullptr, bottom.frame(), reinterpret_cast<POINT*>(&field), 2);
        const RECT caption = bottom.texts()[i]->bounds();
        EXPECT_EQ(caption.left, field.left) << texts[i];
        EXPECT_LE(caption.bottom, field.top) << texts[i];
        EXPECT_GT(caption.right, caption.left) << texts[i];
    }
    EXPECT_GT(f.editor->hint().bounds().top, bottom.texts()[0]->bounds().bottom);
    // A press on a caption is not a press on the frame: the panel stays.
    const double x = bottom.placement.x, y = bottom.placement.y;
    const RECT caption = bottom.texts()[0]->bounds();
    SendMessageW(bottom.frame(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(caption.left + 1, caption.top + 1));
    // Had the press started a drag, this move would shift the panel by about 200 pixels and mark
    // it as placed by hand.
    SendMessageW(bottom.frame(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(caption.left - 200, caption.top - 200));
    SendMessageW(bottom.frame(), WM_LBUTTONUP, 0, MAKELPARAM(caption.left - 200, caption.top - 200));
    EXPECT_EQ(bottom.placement.x, x);
    EXPECT_EQ(bottom.placement.y, y);
    EXPECT_FALSE(bottom.placement.manual);
}

TEST(EditorWindow, ArrowKeysOnTheFocusedGripMoveThePanelByTenPixelsTimesTheScale) {
    EditorFixture f("editor-grip-keys", apart(), display_at({0, 0, 1920, 1080}, 1.5));
    FloatingPanel& top = f.editor->panel(PanelSide::top);
    const double x = top.placement.x, y = top.placement.y;
    SetFocus(top.grip().hwnd());
    EXPECT_TRUE(top.grip().focused());
    EXPECT_EQ(top.grip().text_color(), f.app.app->colors.at("text").get<std::string>());
    f.key(top.grip().hwnd(), VK_RIGHT);
    f.key(top.grip().hwnd(), VK_DOWN);
    f.key(top.grip().hwnd(), VK_DOWN);
    // At scale 1.5 a step is 10 * 1.5 = 15 pixels, so one press to the right gives 15 and two down
    // give 30.
    EXPECT_EQ(top.placement.x, x + 15);
    EXPECT_EQ(top.placement.y, y + 30);
    // Unlike on a command button, the arrows on the grip are used up there and do not reach the
    // selected zone.
    EXPECT_EQ(f.editor->model().zones()[0], (Rect{0, 0, 0.1, 1}));  // the zone stays
    SetFocus(f.canvas());
    EXPECT_EQ(top.grip().text_color(), f.app.app->colors.at("secondary").get<std::string>());
}

TEST(EditorWindow, ANarrowDisplayGetsTheCompactLayout) {
    EditorFixture f("editor-compact", apart(), display_at({0, 0, 640, 480}));
    EXPECT_TRUE(f.editor->compact());
    auto top_of = [](HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return r.top;
    };
    auto left_of = [](HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return r.left;
    };
    const char* first_row[] = {"Add zone", "Remove", "Four zones", "Two columns"};
    const char* second_row[] = {"Undo", "Redo", "Save", "Cancel"};
    // Buttons with the same index form a column: the second row stands lower, but starts at the
    // same x as the first.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(top_of(f.editor->button(first_row[i])->hwnd()), top_of(f.editor->button("Add zone")->hwnd()));
        EXPECT_GT(top_of(f.editor->button(second_row[i])->hwnd()), top_of(f.editor->button("Add zone")->hwnd()));
        EXPECT_EQ(left_of(f.editor->button(second_row[i])->hwnd()), left_of(f.editor->button(first_row[i])->hwnd()));
    }
    EXPECT_EQ(top_of(f.editor->field(0).hwnd()), top_of(f.editor->field(1).hwnd()));
    // The fields wrap in pairs: the third stands under the first, and Set comes below them.
    EXPECT_GT(top_of(f.editor->field(2).hwnd()), top_of(f.editor->field(0).hwnd()));
    EXPECT_EQ(left_of(f.editor->field(2).hwnd()), left_of(f.editor->field(0).hwnd()));
    EXPECT_GT(top_of(f.editor->button("Set")->hwnd()), top_of(f.editor->field(2).hwnd()));
    for (PanelSide side : {PanelSide::top, PanelSide::bottom}) {
        const RECT b = f.editor->panel(side).bounds();
        EXPECT_GE(b.left, 0);
        EXPECT_GE(b.top, 0);
        EXPECT_LE(b.right, 640);
        EXPECT_LE(b.bottom, 480);
    }
    // The same preset on the fixture's default display, as a counterpart: there all the commands
    // from Add zone to Cancel fit in a single row.
    EditorFixture wide("editor-wide", apart());
    EXPECT_FALSE(wide.editor->compact());
    EXPECT_EQ(top_of(wide.editor->button("Cancel")->hwnd()), top_of(wide.editor->button("Add zone")->hwnd()));
}

}  // namespace
}  // namespace tessiva::testing
