#include "ui/editor/editor.h"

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
    update_hint();
    position_panels();
    Desktop picture = desktop.get();
    if (!picture.shot) throw ValidationError("The display has no area to edit.");
    scene_ = std::make_unique<EditorScene>(std::make_shared<ScenePixels>(std::move(picture.blends.shade)),
                                           std::make_shared<ScenePixels>(std::move(picture.blends.tint)));
    canvas_->adopt(std::move(*picture.shot));
    draw();
    sync_values();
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
    build_buttons(*top_, compact_ ? 3 : 6);
    build_fields(*bottom_);
    auto route = [this](HWND from, UINT key, bool shift) { return editor_key(from, key, shift); };
    for (FloatingPanel* panel : {top_.get(), bottom_.get()})
        for (const auto& widget : panel->store().widgets()) {
            if (&panel->grip() == widget.get()) continue;
            route_editor_keys(widget->hwnd(), route);
            if (auto* field = dynamic_cast<RoundedField*>(widget.get()); field && field->control())
                route_editor_keys(field->control(), route);
        }
}

void Editor::build_buttons(FloatingPanel& panel, int columns) {
    Container c = panel.content();
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Add zone", [this] { add(); }},           {"Remove", [this] { remove(); }},
        {"Four zones", [this] { preset(2, 2); }},  {"Two columns", [this] { preset(2, 1); }},
        {"Save", [this] { save(); }},              {"Cancel", [this] { close(); }},
    };
    std::unique_ptr<Row> row;
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        if (i % columns == 0) row = std::make_unique<Row>();
        RoundedButton& b = controls_._button(c, commands[i].first, commands[i].second);
        buttons_.push_back(&b);
        row->add(b, true, 3, 3);
        if (i % columns == static_cast<std::size_t>(columns) - 1 || i + 1 == std::size(commands))
            c.column.add(std::move(row), 2, 2);
    }
}

void Editor::build_fields(FloatingPanel& panel) {
    Container c = panel.content();
    const std::string secondary = controls_.colors.at("secondary");
    std::array<std::unique_ptr<Column>, 4> cells;
    int caption_height = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        PanelText& caption = panel.text(controls_._font("caption"), std::numeric_limits<int>::max(),
                                        std::string(VALUE_CAPTIONS[i]), secondary);
        RoundedEntry& entry = controls_._entry(c, "", 7);
        entry.on_return = [this] { set_values(); };
        fields_[i] = &entry;
        cells[i] = column();
        cells[i]->add(std::make_unique<PanelTextNode>(caption, Align::left));
        cells[i]->add(entry, Align::fill, 2);
        caption_height = std::max(caption_height, caption.natural(1000).height + 2);
    }
    RoundedButton& set = controls_._button(c, "Set", [this] { set_values(); });
    buttons_.push_back(&set);
    const int wrap = std::max(240, static_cast<int>(panel.placement.width) - controls_._px(56));
    hint_ = &panel.text(controls_._font("caption"), wrap, "", "");
    if (!compact_) {
        auto row = std::make_unique<Row>();
        for (auto& cell : cells) row->add(std::move(cell), true, 4, 4);
        auto set_cell = column();
        set_cell->add(std::make_unique<SpacerNode>(caption_height));
        set_cell->add(set, Align::fill, 6 > caption_height ? 6 - caption_height : 0);
        row->add(std::move(set_cell), false, 4, 4);
        c.column.add(std::move(row));
    } else {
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

void Editor::position_panels() {
    if (closed_) return;
    top_->position(width_, height_);
    bottom_->position(width_, height_);
}

// --- drawing ---

void Editor::draw() {
    if (closed_ || !canvas_ || !IsWindow(canvas_->hwnd())) return;
    if (update_hint()) position_panels();
    SceneContent content = draw_editor(model_, style_, width_, height_, patches_,
                                       [this](const std::string& text) { return labels_->get(text); },
                                       {top_->scene_item(), bottom_->scene_item()});
    std::vector<PixelBox> changed = scene_->update(std::move(content));
    // The first drawing fills the whole canvas; later ones only what changed.
    if (draws_ == 0) changed = {PixelBox{0, 0, width_, height_}};
    for (const PixelBox& box : changed) {
        scene_->render(box, canvas_->bitmap().pixels(), canvas_->bitmap().width());
        canvas_->invalidate(box);
    }
    ++draws_;
}

bool Editor::update_hint() {
    const int width = static_cast<int>(bottom_->placement.width);
    const int before = hint_->natural(width).height;
    hint_->set(model_.hint(), model_.any_invalid() ? kWarningInk : controls_.colors.at("secondary").get<std::string>());
    return hint_->natural(width).height != before;
}

void Editor::redraw() {
    schedule_.fired();
    draw();
    sync_values();
}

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
    if (!model_.press(x, y)) return;
    canvas_->set_cursor(std::string(cursor_for(model_.drag()->handle)));
    draw();
    sync_values();
}

void Editor::motion(int x, int y, bool alt) {
    if (panel_drag_ || !model_.drag() || closed_) return;
    model_.motion(x, y, alt);
    if (schedule_.request()) canvas_->arm_redraw(RedrawSchedule::INTERVAL_MS);
}

void Editor::release() {
    if (panel_drag_) {
        panel_drag_.reset();
        return;
    }
    model_.release();
    if (schedule_.cancel()) canvas_->cancel_redraw();
    draw();
    sync_values();
}

void Editor::hover(int x, int y) {
    if (model_.drag() || panel_drag_ || closed_) return;
    canvas_->set_cursor(std::string(cursor_for(model_.hit_at(x, y).handle)));
}

void Editor::canvas_press(int x, int y) {
    if (closed_) return;
    for (FloatingPanel* panel : {top_.get(), bottom_.get()})
        if (panel->contains(x, y)) {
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

bool Editor::canvas_key(HWND from, UINT key, bool shift) { return editor_key(from, key, shift); }

bool Editor::editor_key(HWND from, UINT key, bool shift) {
    if (closed_) return false;
    switch (key) {
        case VK_ESCAPE:
            close();
            return true;
        case VK_TAB:
            next_zone(shift ? -1 : 1);
            return true;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            // In a value field the arrows move the caret, as typing needs.
            wchar_t cls[16] = {};
            GetClassNameW(from, cls, 16);
            if (lstrcmpiW(cls, L"Edit") == 0) return false;
            const ArrowKey arrow = key == VK_LEFT    ? ArrowKey::left
                                   : key == VK_RIGHT ? ArrowKey::right
                                   : key == VK_UP    ? ArrowKey::up
                                                     : ArrowKey::down;
            keyboard(arrow, shift);
            return true;
        }
        default:
            return false;
    }
}

void Editor::keyboard(ArrowKey key, bool shift) {
    model_.keyboard(key, shift);
    draw();
    sync_values();
}

void Editor::next_zone(int direction) {
    model_.next_zone(direction);
    draw();
    sync_values();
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
    p.placement.move_to(side, panel_drag_->x + (pointer.x - panel_drag_->pointer.x),
                        panel_drag_->y + (pointer.y - panel_drag_->pointer.y), width_, height_);
    p.position(width_, height_);
    draw();
}

void Editor::panel_release(PanelSide) { panel_drag_.reset(); }

void Editor::panel_key(PanelSide side, int dx, int dy) {
    if (closed_) return;
    FloatingPanel& p = panel(side);
    p.placement.move_to(side, p.placement.x + dx * model_.scale(), p.placement.y + dy * model_.scale(), width_,
                        height_);
    p.position(width_, height_);
    draw();
}

// --- commands ---

void Editor::add() {
    model_.add();
    draw();
    sync_values();
}

void Editor::remove() {
    model_.remove();
    draw();
    sync_values();
}

void Editor::preset(int columns, int rows) {
    model_.preset(columns, rows);
    draw();
    sync_values();
}

void Editor::set_values() {
    if (closed_) return;
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < 4; ++i) texts[i] = fields_[i]->text();
    try {
        model_.set_values(texts);
    } catch (const ValidationError& e) {
        host_.error_box(canvas_->hwnd(), "Zone", e.what());
        return;
    } catch (const ConversionError& e) {
        host_.error_box(canvas_->hwnd(), "Zone", e.what());
        return;
    }
    draw();
    sync_values();
}

void Editor::save() {
    if (closed_) return;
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
    closed_ = true;
    if (schedule_.cancel()) canvas_->cancel_redraw();
    panel_drag_.reset();
    if (GetCapture() && (GetCapture() == canvas_->hwnd() || IsChild(canvas_->hwnd(), GetCapture()))) ReleaseCapture();
    ShowWindow(canvas_->hwnd(), SW_HIDE);
    // The pictures go now; the windows go with the editor.
    patches_.clear();
    scene_.reset();
    host_.editor_closed();
}

RoundedButton* Editor::button(const std::string& text) const {
    for (RoundedButton* b : buttons_)
        if (b->text() == text) return b;
    return nullptr;
}

}  // namespace tessiva
