// The home view, its preset preview and its in-place updates.
#include "core/gestures/key_names.h"
#include "core/settings/settings_document.h"
#include "imaging/pictures/preset_preview.h"
#include "imaging/pictures/app_icon.h"
#include "app/app.h"
#include "ui/controls/picture_widget.h"
#include "ui/controls/preview_canvas.h"

namespace tessiva {

namespace {

// Keeps the integers of a JSON array in their order and skips everything else: [16, "x", 2.5, 18]
// gives 16 and 18. A value that is not an array gives an empty list.
std::vector<int> codes(const Json& list) {
    std::vector<int> out;
    if (list.is_array())
        for (const auto& v : list)
            if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
}

}  // namespace

// Builds the page from top to bottom and keeps pointers to the widgets that change later, which
// the update methods then fill in place. view must already be "home", or the update calls made in
// here return at once and leave the texts blank. preset_buttons is only appended to, so it has to
// be empty on entry.
void App::home(Container& body) {
    Column& col = body.column;
    // Title row: icon, space, "Tessiva".
    auto title_row = std::make_unique<Row>(Align::center);
    // Icons are kept by pixel size, so a page built again at the same scale reuses its icon and a
    // new scale adds an entry.
    auto icon_it = title_icons_.find(_px(36));
    if (icon_it == title_icons_.end()) icon_it = title_icons_.emplace(_px(36), icon(_px(36))).first;
    auto& icon_widget = body.store.make<PictureWidget>(ui_, body.window, icon_it->second, body.background);
    title_row->add(icon_widget, false, 0, _px(10));
    title_row->add(label(body, "Tessiva", "title"), false);
    col.add(std::move(title_row));
    col.add(label(body, "Your windows. Your space.", "body", true), Align::fill, _px(4));
    col.add(label(body, std::string("Complete \xC2\xB7 maintained \xC2\xB7 v") + std::string(VERSION), "label", true),
            Align::fill, _px(2));

    // Presets card.
    col.add(std::make_unique<SpacerNode>(_px(16)));
    Container card = _rounded_card(body);
    card.column.add(label(card, "Presets", "heading", false, 0, Anchor::left));
    auto slots = std::make_unique<Row>();
    for (int i = 0; i < MAX_PRESETS; ++i) {
        // The caption counts from 1 and the slot index from 0: button "3" calls choose_slot(2). i
        // is captured by value because the click comes long after the loop has ended.
        RoundedButton& b = _button(card, std::to_string(i + 1), [this, i] { shell_->choose_slot(i); }, false, true);
        slots->add(b, true, 1, 1);
        preset_buttons.push_back(&b);
    }
    card.column.add(std::move(slots), _px(10), _px(6));
    // Left empty here; update_preset_ui below writes the slot number and name.
    preset_title = &label(card, "", "body", false, _px(520));
    card.column.add(*preset_title, Align::fill, _px(4), _px(6));
    preview = &body.store.make<PreviewCanvas>(ui_, card.window, _px(150), [this](int w, int h) {
        // Drawn again only when what it shows changed: the size, the preset,
        // the overlay colours or the display.
        const Json overlay = config().value("overlay", Json::object());
        const DisplayRecord display = monitor();
        // Whatever affects the drawing has to be in this list. An input left out would let the
        // kept picture be shown after that input had changed.
        Json signature = {w, h, layout(), overlay, display.id, display.screen.x, display.screen.y, display.screen.w,
                          display.screen.h, display.work.x, display.work.y, display.work.w, display.work.h,
                          display.scale};
        std::string key = signature.dump();
        // The picture is tested as well as the key, since there is none before the first
        // successful drawing.
        if (preview_picture_ && key == preview_signature_) return *preview_picture_;
        PreviewPicture out;
        auto picture = preset_preview(w, h, display, layout(), overlay_style_from_json(overlay));
        // A failed drawing returns an empty picture and stores nothing, so the next redraw tries
        // again.
        if (!picture) return out;
        out.image = std::move(picture->picture);
        for (const auto& z : picture->labels) out.labels.push_back({z.x, z.y, std::to_string(z.number)});
        // Key and picture are replaced together, and only after a success, so the key describes
        // the picture that is kept.
        preview_signature_ = std::move(key);
        preview_picture_ = std::make_shared<const PreviewPicture>(out);
        return out;
    });
    card.column.add(*preview, Align::fill, _px(4), _px(8));
    auto edit_row = std::make_unique<Row>();
    edit_row->add(_button(card, "Edit preset", [this] { shell_->edit(); }), true, 0, _px(4));
    edit_row->add(_button(card, "Spacing", [this] { show_view("spacing"); }), true, _px(4), 0);
    card.column.add(std::move(edit_row), _px(4), _px(4));
    auto manage_row = std::make_unique<Row>();
    manage_row->add(_button(card, "Duplicate", [this] { shell_->duplicate_preset(); }, true), true);
    manage_row->add(_button(card, "Rename", [this] { shell_->rename_preset(); }, true), true);
    manage_row->add(_button(card, "Delete", [this] { shell_->delete_layout(); }, true), true);
    card.column.add(std::move(manage_row), _px(4));
    // The conditional yields a temporary, a copy of the archive or a null value when the key is
    // absent, and the const reference keeps it alive to the end of the method. Null is not an
    // object, so the button is then left out.
    const Json& archive = config().contains("archived_layouts") ? config()["archived_layouts"] : Json();
    if (archive.is_object() && !archive.empty())
        card.column.add(_button(card, "Restore saved preset\xE2\x80\xA6", [this] { shell_->restore_saved_preset(); }, true),
                        Align::fill, _px(4));
    // Has to follow the slot buttons, the title and the preview, since it writes to the first two
    // and ends by redrawing the third.
    update_preset_ui();

    // Drag. Hold. Drop.
    Container drag = section(body, "Drag. Hold. Drop.");
    // The activation is a list of key codes, [16] when the setting is absent, while the modifier
    // is a single code; hence the two different naming calls.
    std::string activation = binding_name(codes(config().value("activation", Json::array({16}))));
    std::string modifier = key_name(config().value("preset_modifier", 18));
    drag.column.add(label(drag, "Drag a window while holding " + activation + ". Drop it in a zone to fit.", "body",
                          false, _px(520)),
                    Align::fill, _px(8));
    // The literal is split before the 9 because a hex escape takes in every hex digit that follows
    // it: unsplit, the 9 would become part of the escape for the dash's last byte.
    drag.column.add(label(drag,
                          modifier +
                              " + 1\xE2\x80\x93"
                              "9 switches presets and briefly previews the zones. Only active Keep rules follow the switch.",
                          "label", true, _px(520)),
                    Align::fill, _px(6));

    col.add(_button(body, "Windows & rules", [this] { show_view("windows"); }), Align::fill, _px(16));

    // Placed windows.
    Container placed = section(body, "Placed windows");
    status_text = &label(placed, "", "label", true, _px(520));
    placed.column.add(*status_text, Align::fill, _px(8), _px(8));
    expand_button = &_button(placed, "Expand placed windows", [this] { shell_->expand(); });
    placed.column.add(*expand_button, Align::fill, _px(4), _px(4));
    auto pause_row = std::make_unique<Row>();
    pause_button = &_button(placed, "Pause", [this] { shell_->pause(); });
    pause_row->add(*pause_button, true, 0, _px(4));
    pause_row->add(_button(placed, "Restore original positions", [this] { shell_->restore(); }), true, _px(4), 0);
    placed.column.add(std::move(pause_row), _px(4));
    // Fills the status line and sets both button captions to the shell's present state, so it
    // comes after all three exist.
    update_window_ui();

    col.add(label(body, "Keep Tessiva running. Closing this window leaves it in the tray; Quit stops it.", "label", true,
                  _px(610)),
            Align::fill, _px(16));
    // Drawn again once the page is laid out and on screen.
    schedule(60, [this] { draw_preview(); });
}

// The timer set by home may fire after the user has moved to another view, so both the widget and
// the view are checked.
void App::draw_preview() {
    if (preview && view == "home") preview->redraw();
}

// Reads the shell's state afresh and changes only texts, so it can be called after any change and
// does nothing on other views.
void App::update_window_ui() {
    if (view != "home") return;
    const Shell& s = *shell_;
    if (status_text) {
        size_t count = s.managed.size();
        // One window reads "1 placed window", none or several take the plural: "0 placed windows",
        // "3 placed windows". While paused the count is not shown.
        status_text->set_text(s.paused ? "Paused \xE2\x80\x94 windows move freely."
                                       : std::to_string(count) + " placed window" + (count == 1 ? "" : "s") +
                                             ". Drag any window away to release it.");
    }
    // Both captions name what the next click will do, not the present state: a paused shell shows
    // "Resume".
    if (expand_button) expand_button->set_text(s.expanded ? "Restore spacing" : "Expand placed windows");
    if (pause_button) pause_button->set_text(s.paused ? "Resume" : "Pause");
}

// Expects "slots" and "selected" in the configuration; at() throws if either is missing.
void App::update_preset_ui() {
    if (view != "home") return;
    const Json& slots = config().at("slots");
    const std::string selected = config().at("selected").get<std::string>();
    // Stays -1 when no slot holds the selected name, and then no button gets brackets.
    int selected_slot = -1;
    // Slots that hold no string are passed over before get, which would throw on them. If the name
    // stands in two slots, the later one is marked.
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (slots[i].is_string() && slots[i].get<std::string>() == selected) selected_slot = i;
    // Every caption is written again, which also removes the old brackets: moving from slot 2 to
    // slot 3 turns "[2]" into "2" and "3" into "[3]".
    for (int i = 0; i < static_cast<int>(preset_buttons.size()); ++i) {
        std::string n = std::to_string(i + 1);
        preset_buttons[i]->set_text(i == selected_slot ? "[" + n + "]" : n);
    }
    if (preset_title) preset_title->set_text(std::to_string(selected_slot + 1) + " \xC2\xB7 " + selected);
    draw_preview();
}

}  // namespace tessiva
