/*
 * Builds the home page and keeps its texts in step with the shell without building it again. build
 * makes the title, the preset card and the placed-windows section, and stores raw pointers to the
 * controls that change later. update_preset_ui and update_window_ui write the shell's present
 * state through those pointers, and the builders end with them too, so first showing and later
 * updates share one path. Once leave has cleared the pointers, an update finds nothing to change.
 * The preview picture and title icons are cached in the view and outlast a page.
 */
#include "ui/views/home_view.h"

#include "core/gestures/key_names.h"
#include "core/settings/document_members.h"
#include "core/settings/settings_document.h"
#include "imaging/pictures/app_icon.h"
#include "imaging/pictures/preset_preview.h"
#include "shell/management/shell.h"
#include "ui/controls/picture_widget.h"
#include "ui/controls/preview_canvas.h"
#include "ui/views/rows.h"
#include "ui/views/view_names.h"

namespace tessiva {

HomeView::HomeView(ViewContext& context) : context_(context) {}

HomeView::~HomeView() = default;

// The controls belong to the page, so the pointers are dropped, not deleted. The button list has
// to be emptied too: build_presets appends to it, and with old entries left in front
// update_preset_ui would take an old button for slot 1.
void HomeView::forget_handles() {
    preset_buttons_.clear();
    preset_title_ = nullptr;
    preview_ = nullptr;
    status_text_ = nullptr;
    expand_button_ = nullptr;
    pause_button_ = nullptr;
}

// The pending redraw captures this view, so it is cancelled before the pointers go. Cancelling
// needs the id, hence the reset comes after it.
void HomeView::leave() {
    if (draw_job_) context_.timers.cancel(*draw_job_);
    draw_job_.reset();
    forget_handles();
}

// The pointers are dropped first because a page can be filled again in place, and once more if a
// builder throws, since the caller may destroy the half-built controls. The redraw is scheduled
// last, so a failed build adds no new job.
void HomeView::build(Container& body) {
    forget_handles();
    try {
        FamilyControls& c = context_.controls;
        Rows rows = context_.rows.with_anchor(Anchor::center);
        Column& col = body.column;
        // Title row: icon, space, "Tessiva".
        auto title_row = std::make_unique<Row>(Align::center);
        // An icon is made once for each pixel size and kept for later builds: if c._px(36) gives
        // 36 at one scale and 54 at another, the map holds both.
        auto icon_it = title_icons_.find(c._px(36));
        if (icon_it == title_icons_.end()) icon_it = title_icons_.emplace(c._px(36), icon(c._px(36))).first;
        auto& icon_widget = body.store.make<PictureWidget>(c.ui(), body.window, icon_it->second, body.background);
        title_row->add(icon_widget, false, 0, c._px(10));
        title_row->add(rows.label(body, "Tessiva", "title"), false);
        col.add(std::move(title_row));
        col.add(rows.label(body, "Your windows. Your space.", "body", true), Align::fill, c._px(4));
        col.add(rows.label(body, std::string("Complete \xC2\xB7 maintained \xC2\xB7 v") + std::string(VERSION), "label",
                           true),
                Align::fill, c._px(2));
        build_presets(body);
        build_placed(body);
        col.add(rows.label(body, "Keep Tessiva running. Closing this window leaves it in the tray; Quit stops it.",
                           "label", true, c._px(610)),
                Align::fill, c._px(16));
        // Drawn again once the page is laid out and on screen.
        if (draw_job_) context_.timers.cancel(*draw_job_);
        draw_job_ = context_.timers.schedule(60, [this] {
            // The job has already run, so its id is cleared before drawing; leave or the next
            // build would otherwise cancel a finished job.
            draw_job_.reset();
            draw_preview();
        });
    } catch (...) {
        forget_handles();
        throw;
    }
}

void HomeView::build_presets(Container& body) {
    FamilyControls& c = context_.controls;
    Rows rows = context_.rows.with_anchor(Anchor::center);
    Shell& shell = context_.shell;
    body.column.add(std::make_unique<SpacerNode>(c._px(16)));
    Container card = c._rounded_card(body);
    card.column.add(rows.label(card, "Presets", "heading", false, 0, Anchor::left));
    auto slots = std::make_unique<Row>();
    for (int i = 0; i < MAX_PRESETS; ++i) {
        // The handler copies i, as the loop variable is gone by the time of a click. Buttons are
        // stored in slot order, entry 0 being the one that reads 1, and update_preset_ui counts on
        // that.
        RoundedButton& b = c._button(card, std::to_string(i + 1), [&shell, i] { shell.choose_slot(i); }, false, true);
        slots->add(b, true, 1, 1);
        preset_buttons_.push_back(&b);
    }
    card.column.add(std::move(slots), c._px(10), c._px(6));
    preset_title_ = &rows.label(card, "", "body", false, c._px(520));
    card.column.add(*preset_title_, Align::fill, c._px(4), c._px(6));
    preview_ = &body.store.make<PreviewCanvas>(c.ui(), card.window, c._px(150), [this, &shell](int w, int h) {
        // Drawn again only when what it shows changed: the size, the preset,
        // the overlay colours or the display: any change of the settings counts.
        const DisplayRecord display = shell.monitor();
        Json signature = {w, h, shell.settings().revision(), display.id, display.screen.x, display.screen.y,
                          display.screen.w, display.screen.h, display.work.x, display.work.y, display.work.w,
                          display.work.h, display.scale};
        // Written out as text, the whole list is compared at once: a width going from 500 to 600
        // is enough to make a new picture.
        std::string key = signature.dump();
        if (preview_picture_ && key == preview_signature_) return *preview_picture_;
        PreviewPicture out;
        auto picture = preset_preview(w, h, display, shell.layout(), shell.settings().overlay_style());
        // Without a picture the result is empty and the cache and its key stay as they were, so
        // the next request tries again.
        if (!picture) return out;
        out.image = std::move(picture->picture);
        for (const auto& z : picture->labels) out.labels.push_back({z.x, z.y, std::to_string(z.number)});
        preview_signature_ = std::move(key);
        preview_picture_ = std::make_shared<const PreviewPicture>(out);
        return out;
    });
    card.column.add(*preview_, Align::fill, c._px(4), c._px(8));
    ViewHost& host = context_.host;
    auto edit_row = std::make_unique<Row>();
    edit_row->add(c._button(card, "Edit preset", [&shell] { shell.edit(); }), true, 0, c._px(4));
    edit_row->add(c._button(card, "Spacing", [&host] { host.show_view(view_names::spacing); }), true, c._px(4), 0);
    card.column.add(std::move(edit_row), c._px(4), c._px(4));
    auto manage_row = std::make_unique<Row>();
    manage_row->add(c._button(card, "Duplicate", [&shell] { shell.duplicate_preset(); }, true), true);
    manage_row->add(c._button(card, "Rename", [&shell] { shell.rename_preset(); }, true), true);
    manage_row->add(c._button(card, "Delete", [&shell] { shell.delete_layout(); }, true), true);
    card.column.add(std::move(manage_row), c._px(4));
    auto file_row = std::make_unique<Row>();
    file_row->add(c._button(card, "Export preset\xE2\x80\xA6", [&shell] { shell.export_preset(); }, true), true);
    file_row->add(c._button(card, "Import preset\xE2\x80\xA6", [&shell] { shell.import_preset(); }, true), true);
    card.column.add(std::move(file_row), c._px(2));
    // Decided when the page is built: a null archive, a value that is no object or an empty one
    // leaves the button out, and a later change shows after the next build.
    const Json* archive = archive_of(shell.config());
    if (archive && archive->is_object() && !archive->empty())
        card.column.add(
            c._button(card, "Restore saved preset\xE2\x80\xA6", [&shell] { shell.restore_saved_preset(); }, true),
            Align::fill, c._px(4));
    // Has to follow the buttons, the title and the preview, since it fills the empty title and
    // marks the selected slot through the stored pointers.
    update_preset_ui();

    // Drag. Hold. Drop.
    Container drag = rows.section(body, "Drag. Hold. Drop.");
    const InputConfig& keys = shell.settings().input();
    std::string activation = binding_name(keys.activation);
    std::string modifier = key_name(keys.preset_modifier);
    drag.column.add(rows.label(drag, "Drag a window while holding " + activation + ". Drop it in a zone to fit.",
                               "body", false, c._px(520)),
                    Align::fill, c._px(8));
    drag.column.add(rows.label(drag,
                               modifier +
                                   " + 1\xE2\x80\x93"
                                   "9 switches presets and briefly previews the zones. Only active Keep rules follow "
                                   "the switch.",
                               "label", true, c._px(520)),
                    Align::fill, c._px(6));

    body.column.add(c._button(body, "Windows & rules", [&host] { host.show_view(view_names::windows); }), Align::fill,
                    c._px(16));
}

void HomeView::build_placed(Container& body) {
    FamilyControls& c = context_.controls;
    Shell& shell = context_.shell;
    Rows rows = context_.rows.with_anchor(Anchor::center);
    Container placed = rows.section(body, "Placed windows");
    status_text_ = &rows.label(placed, "", "label", true, c._px(520));
    placed.column.add(*status_text_, Align::fill, c._px(8), c._px(8));
    // The handler stays the same when update_window_ui changes the text to "Restore spacing"; so
    // does the one of the pause button below.
    expand_button_ = &c._button(placed, "Expand placed windows", [&shell] { shell.expand(); });
    placed.column.add(*expand_button_, Align::fill, c._px(4), c._px(4));
    auto pause_row = std::make_unique<Row>();
    pause_button_ = &c._button(placed, "Pause", [&shell] { shell.pause(); });
    pause_row->add(*pause_button_, true, 0, c._px(4));
    pause_row->add(c._button(placed, "Restore original positions", [&shell] { shell.restore(); }), true, c._px(4), 0);
    placed.column.add(std::move(pause_row), c._px(4));
    update_window_ui();
}

void HomeView::draw_preview() {
    if (preview_) preview_->redraw();
}

void HomeView::update_window_ui() {
    const Shell& s = context_.shell;
    bool changed = false;
    if (status_text_) {
        size_t count = s.managed().size();
        // Each |= calls set_text even when changed is already true; a short-circuiting || would
        // leave the later controls with old text. A count of 1 reads "1 placed window", while 0
        // and 2 take the s.
        changed |= status_text_->set_text(s.paused() ? "Paused \xE2\x80\x94 windows move freely."
                                                     : std::to_string(count) + " placed window" +
                                                           (count == 1 ? "" : "s") + ". Drag any window away to release it.");
    }
    if (expand_button_) changed |= expand_button_->set_text(s.expanded() ? "Restore spacing" : "Expand placed windows");
    if (pause_button_) changed |= pause_button_->set_text(s.paused() ? "Resume" : "Pause");
    // A longer text may need another line: measure and place everything again.
    if (changed) context_.host.relayout();
}

void HomeView::update_preset_ui() {
    const Json& config = context_.shell.config();
    const Json& slots = slots_of(config);
    const std::string selected = selected_name(config);
    // Stays -1 when no slot has the selected name, and then no button is marked. Slots holding no
    // string are passed over, as get would throw on them. With the name at index 2, button 3 is
    // marked and the title starts with 3; if two slots held it, the later would win.
    int selected_slot = -1;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (slots[i].is_string() && slots[i].get<std::string>() == selected) selected_slot = i;
    bool changed = false;
    // The selected slot is marked by its look (filled in the text colour),
    // not by brackets, so every slot keeps its bare number.
    for (int i = 0; i < static_cast<int>(preset_buttons_.size()); ++i) {
        changed |= preset_buttons_[i]->set_text(std::to_string(i + 1));
        preset_buttons_[i]->set_selected(i == selected_slot);
    }
    if (preset_title_)
        changed |= preset_title_->set_text(std::to_string(selected_slot + 1) + " \xC2\xB7 " + selected);
    if (changed) context_.host.relayout();
    // Runs even when no text changed, since the zones can be edited while slot and name stay the
    // same.
    draw_preview();
}

}  // namespace tessiva
