/*
 * Turns pointer, key and button input into edits of an EditorModel and shows them over a frozen
 * picture of the display. Events come in through the canvas and panel listeners and the hooks on
 * the controls, change `model_`, and then pass through refresh() or draw() to the scene, the value
 * fields and the history buttons. Pointer moves change the model at once but share delayed redraws
 * through `schedule_`. close() sets `closed_`, hides the window and drops the pictures; from then
 * on drawing, key handling and field updates do nothing, while the windows stay until the
 * destructor.
 */
#include "ui/editor/editor.h"

#include <algorithm>
#include <future>
#include <limits>
#include <optional>
#include <system_error>

#include "core/common/errors.h"
#include "imaging/raster/color.h"
#include "ui/editor/editor_keys.h"
#include "win/desktop/screen_capture.h"

namespace tessiva {

namespace {

constexpr const char* kWarningInk = "#e34b4b";

// A node that holds a column it owns, for nesting columns in rows.
std::unique_ptr<Column> column() { return std::make_unique<Column>(); }

// The frozen desktop: the screenshot, whose bitmap becomes the canvas's,
// and its two blends.
struct Desktop {
    std::optional<DibSection> shot;
    ShadeAndTint blends;
};

// Runs on the worker thread, so it works from its arguments alone and hands everything back by
// value. When the capture fails, `shot` stays empty and the constructor turns that into an error.
Desktop take_desktop(const Rect& screen, const OverlayStyle& style) {
    Desktop desktop;
    desktop.shot = capture_screen_bitmap(screen);
    if (desktop.shot) {
        const DibSection& shot = *desktop.shot;
        desktop.blends = blend_shade_and_tint(shot.pixels(), shot.width(), shot.width(), shot.height(), style.shade,
                                              style.shade_opacity / 100, style.fill, style.fill_opacity / 100);
    }
    return desktop;
}

}  // namespace

Editor::Editor(FamilyControls& controls, EditorHost& host, EditorRequest request)
    : controls_(controls),
      host_(host),
      model_(request.preset_name, std::move(request.layout), request.monitor, request.snap_tolerance),
      style_(request.overlay) {
    // An empty or negative area is refused here, before a thread or a window exists.
    const PixelBox box = capture_box(model_.screen());
    if (box.width() <= 0 || box.height() <= 0) throw ValidationError("The display has no area to edit.");
    width_ = box.width();
    height_ = box.height();
    // One screenshot per opening, blended twice in one pass, on a worker
    // thread while this one builds the hidden window and its panels. The
    // bitmap it was captured into becomes the canvas's, so it is never
    // copied. (Leaving early, the future waits for the worker.)
    std::future<Desktop> desktop =
        std::async(std::launch::async, [screen = model_.screen(), style = style_] { return take_desktop(screen, style); });
    labels_ = std::make_unique<LabelMasks>(controls_.ui().font(controls_._font("heading", true)));
    canvas_ = std::make_unique<EditorCanvas>(controls_.ui(), request.owner, model_.screen(), *this);
    build_panels();
    // The order counts: the hint's text can change the height of the bottom panel, so it is set
    // before the panels are positioned. place_panels() comes last because it reads the width and
    // height of both panels to choose their spots.
    update_hint();
    position_panels();
    place_panels();
    // Waits for the worker, and throws here whatever exception the worker ended with.
    Desktop picture = desktop.get();
    if (!picture.shot) throw ValidationError("The display has no area to edit.");
    // draw() reads the two blends from the scene and renders into the bitmap the canvas adopts, so
    // both must be in place before the first drawing.
    scene_ = std::make_unique<EditorScene>(std::make_shared<ScenePixels>(std::move(picture.blends.shade)),
                                           std::make_shared<ScenePixels>(std::move(picture.blends.tint)));
    canvas_->adopt(std::move(*picture.shot));
    draw();
    sync_values();
    update_history_buttons();
    // Everything is laid out and drawn while the window is hidden: no
    // visible window moves, and the first paint is the only one.
    top_->show();
    bottom_->show();
    canvas_->show_on(model_.screen());
}

Editor::~Editor() {
    // Children before the window that holds them.
    top_.reset();
    bottom_.reset();
    canvas_.reset();
}

void Editor::guarded(const std::function<void()>& action) { controls_.ui().guarded(action); }

// --- panels ---

void Editor::build_panels() {
    const PanelMetrics metrics = panel_metrics(width_, controls_._px(870), controls_._px(700));
    compact_ = metrics.compact;
    top_ = std::make_unique<FloatingPanel>(controls_, canvas_->hwnd(), PanelSide::top, metrics.width, *this);
    bottom_ = std::make_unique<FloatingPanel>(controls_, canvas_->hwnd(), PanelSide::bottom, metrics.width, *this);
    // There are eight commands: one row of eight on a wide panel, two rows of four on a compact
    // one.
    build_buttons(*top_, compact_ ? 4 : 8);
    build_fields(*bottom_);
    // Comes last because it walks the controls that the two calls above have created; a control
    // added later would have neither key routing nor a place in the Tab order.
    route_keys();
}

// Hooks the keys and focus changes of each control and records the Tab order, which is the order
// in which the controls were created. For a text field it is the inner edit control that is hooked
// and recorded, since that window takes the focus.
void Editor::route_keys() {
    auto keys = [this](HWND from, const EditorKey& key) { return editor_key(from, key); };
    auto focus = [this](HWND control, bool focused) { control_focus(control, focused); };
    for (FloatingPanel* panel : {top_.get(), bottom_.get()}) {
        std::vector<HWND>& order = panel == top_.get() ? top_order_ : bottom_order_;
        // The grip keeps its arrows (they move the panel) and sends the rest itself.
        route_editor_keys(panel->grip().hwnd(), nullptr, focus);
        // The grip goes in first: next_pane() compares the first entry with it to start on a
        // command instead. The loop below then passes over it, so it is not listed twice.
        order.push_back(panel->grip().hwnd());
        for (const auto& widget : panel->store().widgets()) {
            if (&panel->grip() == widget.get() || widget->hwnd() == panel->frame()) continue;
            if (auto* field = dynamic_cast<RoundedField*>(widget.get()); field && field->control()) {
                route_editor_keys(field->control(), keys, focus);
                order.push_back(field->control());
            } else {
                route_editor_keys(widget->hwnd(), keys, focus);
                order.push_back(widget->hwnd());
            }
        }
    }
}

void Editor::build_buttons(FloatingPanel& panel, int columns) {
    Container c = panel.content();
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Add zone", [this] { add(); }},           {"Remove", [this] { remove(); }},
        {"Four zones", [this] { preset(2, 2); }},  {"Two columns", [this] { preset(2, 1); }},
        {"Undo", [this] { undo(); }},              {"Redo", [this] { redo(); }},
        {"Save", [this] { save(); }},              {"Cancel", [this] { close(); }},
    };
    // Rows stand far enough apart for the focus ring between them.
    const int between = std::max(2, (panel.ring_margin() + 1) / 2);
    std::unique_ptr<Row> row;
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        if (i % columns == 0) row = std::make_unique<Row>();
        RoundedButton& b = controls_._button(c, commands[i].first, commands[i].second);
        buttons_.push_back(&b);
        // These pointers are found by label, so the texts must match the table above. If either
        // stays null, update_history_buttons() returns without doing anything.
        if (b.text() == "Undo") undo_ = &b;
        if (b.text() == "Redo") redo_ = &b;
        row->add(b, true, 3, 3);
        // A row is handed over when it is full or the commands run out. With 4 columns that is
        // after i = 3 and i = 7. The move leaves `row` null, and the next index divisible by
        // `columns` makes a new one.
        if (i % columns == static_cast<std::size_t>(columns) - 1 || i + 1 == std::size(commands))
            c.column.add(std::move(row), between, between);
    }
    // The way round by keyboard, under the commands it names.
    const int wrap = std::max(240, static_cast<int>(panel.placement.width) - controls_._px(56));
    keys_hint_ = &panel.text(controls_._font("caption"), wrap,
                             "F6 moves between the zones and the panels; Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+S saves.",
                             controls_.colors.at("secondary").get<std::string>());
    c.column.add(std::make_unique<PanelTextNode>(*keys_hint_, Align::left), 4, 0);
}

void Editor::build_fields(FloatingPanel& panel) {
    Container c = panel.content();
    const std::string secondary = controls_.colors.at("secondary");
    std::array<std::unique_ptr<Column>, 4> cells;
    int caption_height = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The huge wrap width keeps a caption on one line.
        PanelText& caption = panel.text(controls_._font("caption"), std::numeric_limits<int>::max(),
                                        std::string(VALUE_CAPTIONS[i]), secondary);
        RoundedEntry& entry = controls_._entry(c, "", 7);
        // The caption is painted by the panel: a screen reader is told it here.
        entry.set_accessible_name(std::string(VALUE_CAPTIONS[i]));
        // Return in one entry applies all four values together, just as the Set button does.
        entry.on_return = [this] { set_values(); };
        fields_[i] = &entry;
        cells[i] = column();
        cells[i]->add(std::make_unique<PanelTextNode>(caption, Align::left));
        // The focus ring around the entry leaves the caption's descenders alone.
        const int below_caption = std::max(2, panel.ring_margin());
        cells[i]->add(entry, Align::fill, below_caption);
        caption_height = std::max(caption_height, caption.natural(1000).height + below_caption);
    }
    RoundedButton& set = controls_._button(c, "Set", [this] { set_values(); });
    buttons_.push_back(&set);
    // Leaves a margin inside the panel but never wraps narrower than 240. If _px(56) is 56, a
    // panel 700 wide wraps at 644, and one narrower than 296 wraps at 240.
    const int wrap = std::max(240, static_cast<int>(panel.placement.width) - controls_._px(56));
    hint_ = &panel.text(controls_._font("caption"), wrap, "", "");
    if (!compact_) {
        auto row = std::make_unique<Row>();
        for (auto& cell : cells) row->add(std::move(cell), true, 4, 4);
        auto set_cell = column();
        // The Set button has no caption above it, so a spacer as tall as the tallest caption and
        // its gap brings it level with the entries. The padding on the next line tops this up to
        // at least 6: a height of 4 gets 2 more, a height of 20 gets none.
        set_cell->add(std::make_unique<SpacerNode>(caption_height));
        set_cell->add(set, Align::fill, 6 > caption_height ? 6 - caption_height : 0);
        row->add(std::move(set_cell), false, 4, 4);
        c.column.add(std::move(row));
    } else {
        // Two by two: cells 0 and 1 in the first row, 2 and 3 in the second. Set then gets a row
        // of its own.
        for (int r = 0; r < 2; ++r) {
            auto row = std::make_unique<Row>();
            row->add(std::move(cells[r * 2]), true, 4, 4);
            row->add(std::move(cells[r * 2 + 1]), true, 4, 4);
            c.column.add(std::move(row), r == 0 ? 0 : 4);
        }
        auto row = std::make_unique<Row>();
        row->add(set, true, 4, 4);
        c.column.add(std::move(row), 6);
    }
    c.column.add(std::make_unique<PanelTextNode>(*hint_, Align::fill), 10);
}

void Editor::place_panels() {
    const PanelMarks marks = panel_marks(model_, [this](const std::string& text) { return labels_->get(text); });
    auto open = [&](FloatingPanel& panel, std::optional<Rect> avoid) {
        PanelPlacement& p = panel.placement;
        const PanelSpot usual = usual_spot(panel.side(), p.width, p.height, width_, height_);
        const PanelSpot spot = choose_panel_spot(panel.side(), usual, p.width, p.height, width_, height_, marks, avoid);
        // At its usual spot the bottom panel keeps its bottom edge when its hint grows.
        if (spot != PanelSpot{p.x, p.y}) p.opened_at = spot;
        panel.position(width_, height_);
    };
    // The bottom panel is placed without regard to the top one. Its bounds, widened by `clear` on
    // each side, then become the area the top panel has to avoid: with left 100, right 800 and a
    // clearance of 8, that area starts at 92 and is 716 wide.
    open(*bottom_, std::nullopt);
    const RECT b = bottom_->bounds();
    const double clear = controls_._px(8);
    open(*top_, Rect{b.left - clear, b.top - clear, b.right - b.left + 2 * clear, b.bottom - b.top + 2 * clear});
}

void Editor::position_panels() {
    if (closed_) return;
    top_->position(width_, height_);
    bottom_->position(width_, height_);
}

// --- drawing ---

void Editor::draw() {
    if (closed_ || !canvas_ || !IsWindow(canvas_->hwnd())) return;
    // Has to come before the panels' scene items are taken: a hint that grew or shrank moves the
    // panels, and the items should show them where they now stand.
    if (update_hint()) position_panels();
    SceneContent content = draw_editor(model_, style_, width_, height_, patches_,
                                       [this](const std::string& text) { return labels_->get(text); },
                                       {top_->scene_item(), bottom_->scene_item()});
    std::vector<PixelBox> changed = scene_->update(std::move(content));
    // The first drawing fills the whole canvas; later ones only what changed.
    if (draws_ == 0) changed = {PixelBox{0, 0, width_, height_}};
    for (const PixelBox& box : changed) {
        // Renders straight into the canvas's bitmap, then asks Windows to repaint just that box.
        scene_->render(box, canvas_->bitmap().pixels(), canvas_->bitmap().width());
        canvas_->invalidate(box);
    }
    ++draws_;
}

bool Editor::update_hint() {
    const int width = static_cast<int>(bottom_->placement.width);
    // Measured before the new text goes in, as the caller needs to know whether the height
    // changed, say from one line to two. A change of words or colour alone moves nothing.
    const int before = hint_->natural(width).height;
    hint_->set(model_.hint(), model_.any_invalid() ? kWarningInk : controls_.colors.at("secondary").get<std::string>());
    return hint_->natural(width).height != before;
}

void Editor::redraw() {
    // The schedule learns that its timer has run before anything is drawn, so the next motion()
    // can ask for a new one. The history buttons are left as they are during a drag; release()
    // brings them up to date through refresh().
    schedule_.fired();
    draw();
    sync_values();
}

void Editor::refresh() {
    draw();
    sync_values();
    update_history_buttons();
}

void Editor::update_history_buttons() {
    if (closed_ || !undo_ || !redo_) return;
    const std::pair<RoundedButton*, bool> states[2] = {{undo_, model_.can_undo()}, {redo_, model_.can_redo()}};
    std::vector<HWND> leaving;
    // Buttons that become usable are enabled at once, while those to be disabled are only
    // collected. When the last change is undone with the focus on Undo, Redo is therefore already
    // enabled and can take the focus next.
    for (const auto& [button, can] : states) {
        if (can) button->set_enabled(true);
        else if (button->enabled()) leaving.push_back(button->hwnd());
    }
    // A disabled window cannot keep the keyboard focus (on Windows the keys
    // would then go nowhere): it passes on to the next control first.
    HWND focus = GetFocus();
    if (std::find(leaving.begin(), leaving.end(), focus) != leaving.end()) next_control(focus, 1, leaving);
    for (const auto& [button, can] : states)
        if (!can) button->set_enabled(false);
}

bool Editor::fields_typed() const {
    // Compares with the model and not with `values_`, so text typed and then put back as it was
    // does not count as typed.
    const auto texts = model_.values();
    for (std::size_t i = 0; i < 4; ++i)
        if (fields_[i]->text() != texts[i]) return true;
    return false;
}

// Text typed but not yet set gives way to the zone's value here, which is how undo() drops it.
// Fields that already agree are not written to, since new text in an edit control would throw its
// caret back to the start.
void Editor::sync_values() {
    if (closed_) return;
    const auto texts = model_.values();
    for (std::size_t i = 0; i < 4; ++i) {
        // A field the user typed in is refreshed even when the zone did not change.
        if (texts[i] == values_[i] && fields_[i]->text() == texts[i]) continue;
        fields_[i]->set_text(texts[i]);
        values_[i] = texts[i];
    }
}

// --- pointer ---

void Editor::press(int x, int y) {
    if (panel_drag_ || closed_) return;
    SetFocus(canvas_->hwnd());
    // The line after this one reads the drag without testing it, so a press that the model accepts
    // must have started one.
    if (!model_.press(x, y)) return;
    canvas_->set_cursor(std::string(cursor_for(model_.drag()->handle)));
    draw();
    sync_values();
}

void Editor::motion(int x, int y, bool alt) {
    if (panel_drag_ || !model_.drag() || closed_) return;
    model_.motion(x, y, alt);
    // The model follows each move, but a timer is armed only when request() says so; moves that
    // arrive while a redraw is pending share it. The timer comes back through canvas_redraw_due().
    if (schedule_.request()) canvas_->arm_redraw(RedrawSchedule::INTERVAL_MS);
}

void Editor::release() {
    // A panel drag ends without touching the model, so moving a panel never becomes a change of
    // the zones.
    if (panel_drag_) {
        panel_drag_.reset();
        return;
    }
    model_.release();
    // refresh() draws the final state right away, so a redraw still waiting on the timer has
    // nothing left to do.
    if (schedule_.cancel()) canvas_->cancel_redraw();
    refresh();
}

void Editor::hover(int x, int y) {
    if (model_.drag() || panel_drag_ || closed_) return;
    canvas_->set_cursor(std::string(cursor_for(model_.hit_at(x, y).handle)));
}

void Editor::canvas_press(int x, int y) {
    if (closed_) return;
    for (FloatingPanel* panel : {top_.get(), bottom_.get()})
        if (panel->contains(x, y)) {
            // A panel drag is measured in screen coordinates, so the canvas point is converted
            // here and in canvas_motion(). Mixing the two systems would make the panel jump by the
            // window's offset.
            POINT p{x, y};
            ClientToScreen(canvas_->hwnd(), &p);
            panel_press(panel->side(), p);
            return;
        }
    press(x, y);
}

void Editor::canvas_motion(int x, int y, bool button, bool alt) {
    if (panel_drag_) {
        POINT p{x, y};
        ClientToScreen(canvas_->hwnd(), &p);
        panel_motion(panel_drag_->side, p);
    } else if (button && model_.drag()) {
        motion(x, y, alt);
    } else {
        hover(x, y);
    }
}

void Editor::canvas_release(int, int) { release(); }

void Editor::canvas_redraw_due() { redraw(); }

void Editor::canvas_close_request() { close(); }

// --- keys ---

bool Editor::canvas_key(HWND from, const EditorKey& key) { return editor_key(from, key); }

// Keys from the canvas and from the panels' controls both end up here. True means the key is used
// up; false leaves it to the window it came from, so an S without the shortcut still types into a
// field.
bool Editor::editor_key(HWND from, const EditorKey& k) {
    if (closed_) return false;
    const int direction = k.shift ? -1 : 1;
    switch (k.key) {
        case VK_ESCAPE:
            close();
            return true;
        case VK_F6:
            next_pane(direction);
            return true;
        case VK_TAB:
            if (k.shortcut()) next_pane(direction);
            else if (panel_of(from)) next_control(from, direction);
            else next_zone(direction);
            return true;
        case 'S':
            if (!k.shortcut()) return false;
            // Holding the keys down saves once, but the repeats are still used up.
            if (!k.repeat) save();
            return true;
        case 'Z':
            if (!k.shortcut()) return false;
            if (k.shift) redo();
            else undo();
            return true;
        case 'Y':
            if (!k.shortcut()) return false;
            redo();
            return true;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            // In a value field the arrows move the caret, as typing needs.
            wchar_t cls[16] = {};
            GetClassNameW(from, cls, 16);
            if (lstrcmpiW(cls, L"Edit") == 0) return false;
            const ArrowKey arrow = k.key == VK_LEFT    ? ArrowKey::left
                                   : k.key == VK_RIGHT ? ArrowKey::right
                                   : k.key == VK_UP    ? ArrowKey::up
                                                       : ArrowKey::down;
            keyboard(arrow, k.shift, k.repeat);
            return true;
        }
        default:
            return false;
    }
}

void Editor::keyboard(ArrowKey key, bool shift, bool repeat) {
    model_.keyboard(key, shift, repeat);
    refresh();
}

void Editor::next_zone(int direction) {
    model_.next_zone(direction);
    draw();
    sync_values();
}

// Null stands for the canvas and for any window outside the panels; next_pane() and the Tab key
// take that to mean the zones. IsChild also finds deeper descendants, such as the edit control
// inside a field.
FloatingPanel* Editor::panel_of(HWND window) const {
    if (!window) return nullptr;
    for (FloatingPanel* panel : {top_.get(), bottom_.get()})
        if (window == panel->frame() || IsChild(panel->frame(), window)) return panel;
    return nullptr;
}

std::vector<HWND> Editor::focusable(const FloatingPanel& panel) const {
    std::vector<HWND> result;
    for (HWND control : &panel == top_.get() ? top_order_ : bottom_order_)
        if (IsWindowEnabled(control) && IsWindowVisible(control)) result.push_back(control);
    return result;
}

void Editor::focus_control(HWND control) {
    SetFocus(control);
    // Tabbing into a field selects its text, as in a dialog.
    wchar_t cls[16] = {};
    GetClassNameW(control, cls, 16);
    if (lstrcmpiW(cls, L"Edit") == 0) SendMessageW(control, EM_SETSEL, 0, -1);
}

void Editor::next_pane(int direction) {
    if (closed_) return;
    HWND focus = GetFocus();
    FloatingPanel* from = panel_of(focus);
    // The control is remembered on leaving, so that coming back to this panel can return to it.
    if (from == top_.get()) top_last_ = focus;
    if (from == bottom_.get()) bottom_last_ = focus;
    // Zones, top panel, bottom panel, round again.
    FloatingPanel* const panes[3] = {nullptr, top_.get(), bottom_.get()};
    int at = from == top_.get() ? 1 : from == bottom_.get() ? 2 : 0;
    // Adding 2 modulo 3 is one step back without going negative: from the zones (0) it gives the
    // bottom panel (2). Forward from the bottom panel, (2 + 1) % 3 is the zones again.
    at = (at + (direction < 0 ? 2 : 1)) % 3;
    FloatingPanel* to = panes[at];
    if (!to) {
        SetFocus(canvas_->hwnd());
        return;
    }
    const std::vector<HWND> controls = focusable(*to);
    if (controls.empty()) {
        SetFocus(canvas_->hwnd());
        return;
    }
    // The remembered control may have been disabled since, as Undo is when nothing is left to
    // undo, so it is used only if it can still take the focus.
    HWND last = to == top_.get() ? top_last_ : bottom_last_;
    if (std::find(controls.begin(), controls.end(), last) != controls.end()) {
        focus_control(last);
        return;
    }
    // The first command, not the grip, the first time.
    focus_control(controls.size() > 1 && controls[0] == to->grip().hwnd() ? controls[1] : controls[0]);
}

void Editor::next_control(HWND from, int direction, const std::vector<HWND>& skipped) {
    FloatingPanel* panel = panel_of(from);
    if (!panel || closed_) return;
    const std::vector<HWND>& order = panel == top_.get() ? top_order_ : bottom_order_;
    std::vector<HWND> controls = focusable(*panel);
    std::erase_if(controls, [&](HWND c) { return std::find(skipped.begin(), skipped.end(), c) != skipped.end(); });
    if (controls.empty()) {
        SetFocus(canvas_->hwnd());
        return;
    }
    // Where `from` stands in the whole order, even when it cannot take the focus now.
    HWND control = from;
    while (control && std::find(order.begin(), order.end(), control) == order.end()) control = GetParent(control);
    auto at = std::find(order.begin(), order.end(), control);
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    // If the window is not in the order, the start is chosen so that the first step lands on an
    // end: forward from -1 reaches 0, backward from 0 reaches n - 1.
    std::ptrdiff_t i = at == order.end() ? (direction > 0 ? -1 : 0) : at - order.begin();
    for (std::ptrdiff_t step = 0; step < n; ++step) {
        // The remainder of a negative number is negative in C++, hence the added n: with n = 5,
        // stepping back from 0 gives -1 and then 4. After n steps the search is back at its start,
        // so a lone usable control gets the focus again.
        i = ((i + direction) % n + n) % n;
        if (std::find(controls.begin(), controls.end(), order[static_cast<std::size_t>(i)]) != controls.end()) {
            focus_control(order[static_cast<std::size_t>(i)]);
            return;
        }
    }
}

// When a control gains the focus both panels are told, including the one that does not hold it.
// When a control loses it, only its own panel is told to show none.
void Editor::control_focus(HWND control, bool focused) {
    if (closed_) return;
    for (FloatingPanel* panel : {top_.get(), bottom_.get()})
        if (focused) panel->show_focus(control);
        else if (panel_of(control) == panel) panel->show_focus(nullptr);
}

// --- panels ---

void Editor::panel_press(PanelSide side, POINT pointer) {
    if (closed_) return;
    const FloatingPanel& p = panel(side);
    panel_drag_ = PanelDrag{side, pointer, p.placement.x, p.placement.y};
}

void Editor::panel_motion(PanelSide side, POINT pointer) {
    if (!panel_drag_ || panel_drag_->side != side || closed_) return;
    FloatingPanel& p = panel(side);
    // Each position is worked out from where the drag began and not from the previous move, so
    // small errors cannot add up. A panel that started at x = 100 with the pointer at 500 is asked
    // to go to 130 whenever the pointer is at 530.
    p.placement.move_to(side, panel_drag_->x + (pointer.x - panel_drag_->pointer.x),
                        panel_drag_->y + (pointer.y - panel_drag_->pointer.y), width_, height_);
    p.position(width_, height_);
    draw();
}

void Editor::panel_release(PanelSide) { panel_drag_.reset(); }

void Editor::panel_key(PanelSide side, int dx, int dy) {
    if (closed_) return;
    FloatingPanel& p = panel(side);
    // The step grows with the display's scale: a dx of 1 at a scale of 1.5 moves the panel by 1.5.
    p.placement.move_to(side, p.placement.x + dx * model_.scale(), p.placement.y + dy * model_.scale(), width_,
                        height_);
    p.position(width_, height_);
    draw();
}

// --- commands ---

void Editor::add() {
    model_.add();
    refresh();
}

void Editor::remove() {
    model_.remove();
    refresh();
}

void Editor::preset(int columns, int rows) {
    model_.preset(columns, rows);
    refresh();
}

void Editor::undo() {
    if (closed_) return;
    // With text typed and zone changes behind it, the first undo restores the fields and the
    // second one goes back a change.
    if (fields_typed()) {
        sync_values();
        return;
    }
    if (model_.undo()) refresh();
}

void Editor::redo() {
    if (closed_) return;
    if (model_.redo()) refresh();
}

bool Editor::set_values() {
    if (closed_) return false;
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < 4; ++i) texts[i] = fields_[i]->text();
    std::string refusal;
    try {
        model_.set_values(texts);
    } catch (const ValidationError& e) {
        refusal = e.what();
    } catch (const ConversionError& e) {
        refusal = e.what();
    }
    // An empty text stands for success, so an error thrown by the model needs a message of its own
    // to count as a refusal.
    if (refusal.empty()) {
        refresh();
        return true;
    }
    host_.error_box(canvas_->hwnd(), "Zone", refusal);
    // The box can keep messages running while it is up, and the editor may have been closed in
    // that time.
    if (closed_) return false;
    // The refused value gives way to the zone's own, and the focus goes there
    // to try again; a zone refused as a whole shows all of its values again.
    const std::optional<std::size_t> field = refused_field(texts);
    const auto values = model_.values();
    // If the second of four values is refused, only field 1 is put back and the other three keep
    // what was typed. With no single field to blame, all four are put back.
    for (std::size_t i = 0; i < 4; ++i)
        if (!field || *field == i) {
            fields_[i]->set_text(values[i]);
            values_[i] = values[i];
        }
    if (field) focus_control(fields_[*field]->entry());
    return false;
}

void Editor::save() {
    if (closed_) return;
    // A refusal here has already been shown by set_values(), so saving just stops and the editor
    // stays open.
    if (fields_typed() && !set_values()) return;
    // validated() can throw before anything is stored, and storing can fail as well. Each of the
    // errors caught below is shown and leaves the editor open with its edits intact; close() is
    // reached only after store_preset() has returned.
    try {
        host_.store_preset(model_.preset_name(), model_.validated());
    } catch (const ValidationError& e) {
        host_.error_box(canvas_->hwnd(), "Preset", e.what());
        return;
    } catch (const ConversionError& e) {
        host_.error_box(canvas_->hwnd(), "Preset", e.what());
        return;
    } catch (const OsError& e) {
        host_.error_box(canvas_->hwnd(), "Preset", e.what());
        return;
    } catch (const std::system_error& e) {
        host_.error_box(canvas_->hwnd(), "Preset", e.what());
        return;
    }
    close();
}

void Editor::close() {
    if (closed_) return;
    // Set before anything else, because releasing the capture, hiding the window and calling the
    // host can all lead back into this object, and those calls must find it closed.
    closed_ = true;
    if (schedule_.cancel()) canvas_->cancel_redraw();
    panel_drag_.reset();
    // The capture may belong to the canvas or to a window inside it. One held by an unrelated
    // window is left alone.
    if (GetCapture() && (GetCapture() == canvas_->hwnd() || IsChild(canvas_->hwnd(), GetCapture()))) ReleaseCapture();
    ShowWindow(canvas_->hwnd(), SW_HIDE);
    // The pictures go now; the windows go with the editor.
    patches_.clear();
    scene_.reset();
    // Comes last, when the editor has finished with its own state.
    host_.editor_closed();
}

// Finds the first button whose label matches exactly, Set included, or returns null.
RoundedButton* Editor::button(const std::string& text) const {
    for (RoundedButton* b : buttons_)
        if (b->text() == text) return b;
    return nullptr;
}

}  // namespace tessiva
