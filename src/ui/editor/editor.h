#pragma once
// The zone editor: shapes the zones of one preset directly on its display,
// over a picture of the desktop taken when it opens. All edits change a copy
// and can be undone and redone; Save validates and stores it through the
// host, Cancel, Escape and a close request drop it.
//
// The keyboard reaches everything: F6 (Ctrl+Tab) goes from the zones to the
// top panel, the bottom panel and back, Shift+F6 (Ctrl+Shift+Tab) the other
// way; Tab goes through the controls of a panel and, on the zones, to the
// next zone; Ctrl+S saves, Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo.
//
// The host (the application) hands in what to edit and gets three calls
// back: storing the preset, the editor having closed, and error boxes. It
// must not destroy the editor inside editor_closed (the call may come from
// one of the editor's own buttons); it destroys it afterwards.

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "core/editor/editor_model.h"
#include "core/editor/panel_placement.h"
#include "core/editor/redraw_schedule.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/pictures/editor_drawing.h"
#include "imaging/pictures/editor_scene.h"
#include "ui/controls/control_factory.h"
#include "ui/editor/editor_canvas.h"
#include "ui/editor/editor_keys.h"
#include "ui/editor/editor_panels.h"
#include "ui/editor/label_masks.h"

namespace tessiva {

struct EditorRequest {
    std::string preset_name;
    Json layout;                            // the preset to edit (copied)
    DisplayRecord monitor;                  // the preset's display
    OverlayStyle overlay;
    std::optional<double> snap_tolerance;   // pixels; absent for the default
    HWND owner = nullptr;                   // the main window
};

class EditorHost {
public:
    virtual ~EditorHost() = default;
    // Stores the validated preset under name through the settings, which
    // write it at once (and keep it, saying so, when the file refuses).
    virtual void store_preset(const std::string& name, const Json& layout) = 0;
    virtual void editor_closed() = 0;
    virtual void error_box(HWND owner, const std::string& title, const std::string& text) = 0;
};

class Editor : public CanvasListener, public PanelListener {
public:
    // Takes the screenshot, builds the window and shows it at once. Throws
    // OsError when the screenshot or a window cannot be made.
    Editor(FamilyControls& controls, EditorHost& host, EditorRequest request);
    ~Editor() override;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // --- input ---
    void press(int x, int y);
    void motion(int x, int y, bool alt);
    void release();
    void hover(int x, int y);
    void keyboard(ArrowKey key, bool shift, bool repeat = false);
    void next_zone(int direction);
    // F6: the focus goes to the next part of the editor (zones, top panel,
    // bottom panel) in that direction, to the control it had there last.
    void next_pane(int direction);
    // Tab in a panel: the next control of that panel, wrapping.
    void next_control(HWND from, int direction, const std::vector<HWND>& skipped = {});
    void panel_press(PanelSide side, POINT pointer) override;
    void panel_motion(PanelSide side, POINT pointer) override;
    void panel_release(PanelSide side) override;
    void panel_key(PanelSide side, int dx, int dy) override;

    // --- commands ---
    void add();
    void remove();
    void preset(int columns, int rows);
    // Refused values say why in a box titled "Zone" and the refused field
    // (every field when the zone as a whole is refused) shows the zone's
    // value again. False when refused.
    bool set_values();
    // Values typed but not yet set are set first.
    void save();
    void close();
    // Typed text not yet set is dropped first; otherwise the last change of
    // the zones is undone.
    void undo();
    void redo();

    // --- drawing ---
    void draw();
    void redraw();
    void sync_values();

    // --- state ---
    bool closed() const { return closed_; }
    HWND window() const { return canvas_ ? canvas_->hwnd() : nullptr; }
    const EditorModel& model() const { return model_; }
    const std::string& cursor() const { return canvas_->cursor(); }
    FloatingPanel& panel(PanelSide side) { return side == PanelSide::top ? *top_ : *bottom_; }
    RoundedButton* button(const std::string& text) const;
    RoundedEntry& field(std::size_t index) const { return *fields_.at(index); }
    const PanelText& hint() const { return *hint_; }
    bool compact() const { return compact_; }
    const PanelText& keys_hint() const { return *keys_hint_; }
    bool redraw_pending() const { return schedule_.pending(); }
    std::size_t patch_builds() const { return patches_.builds(); }
    int draws() const { return draws_; }
    const EditorScene* scene() const { return scene_.get(); }
    EditorCanvas& canvas() { return *canvas_; }

private:
    void build_panels();
    void build_buttons(FloatingPanel& panel, int columns);
    void build_fields(FloatingPanel& panel);
    void position_panels();
    void route_keys();
    // Opens each panel where it hides the least of the zones, the bottom one
    // first and the top one clear of it.
    void place_panels();
    // Shows the hint; true when its height changed.
    bool update_hint();
    // After each change: draw, refresh the fields and the Undo and Redo buttons.
    void refresh();
    void update_history_buttons();
    bool fields_typed() const;
    bool editor_key(HWND from, const EditorKey& key);
    void control_focus(HWND control, bool focused);
    FloatingPanel* panel_of(HWND window) const;
    // The panel's controls in Tab order that can take the focus now.
    std::vector<HWND> focusable(const FloatingPanel& panel) const;
    void focus_control(HWND control);
    void guarded(const std::function<void()>& action);

    // CanvasListener
    void canvas_press(int x, int y) override;
    void canvas_motion(int x, int y, bool button, bool alt) override;
    void canvas_release(int x, int y) override;
    bool canvas_key(HWND from, const EditorKey& key) override;
    void canvas_close_request() override;
    void canvas_redraw_due() override;
    bool panel_other_key(HWND from, const EditorKey& key) override { return editor_key(from, key); }

    struct PanelDrag {
        PanelSide side;
        POINT pointer;
        double x, y;
    };

    FamilyControls& controls_;
    EditorHost& host_;
    EditorModel model_;
    OverlayStyle style_;
    int width_ = 0;   // the screenshot's size
    int height_ = 0;
    std::unique_ptr<EditorScene> scene_;
    ZonePatches patches_;
    std::unique_ptr<LabelMasks> labels_;
    RedrawSchedule schedule_;
    std::unique_ptr<EditorCanvas> canvas_;
    std::unique_ptr<FloatingPanel> top_;
    std::unique_ptr<FloatingPanel> bottom_;
    std::array<RoundedEntry*, 4> fields_{};
    std::array<std::string, 4> values_;  // what the fields were last given
    std::vector<RoundedButton*> buttons_;
    RoundedButton* undo_ = nullptr;
    RoundedButton* redo_ = nullptr;
    // Each panel's controls in Tab order, and the one that had the focus last.
    std::vector<HWND> top_order_;
    std::vector<HWND> bottom_order_;
    HWND top_last_ = nullptr;
    HWND bottom_last_ = nullptr;
    PanelText* hint_ = nullptr;
    PanelText* keys_hint_ = nullptr;
    std::optional<PanelDrag> panel_drag_;
    bool compact_ = false;
    bool closed_ = false;
    int draws_ = 0;
};

}  // namespace tessiva
