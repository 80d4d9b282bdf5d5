/*
 * Edits the spacing of one preset as a draft that lives only in the page's controls. build() reads
 * the stored values into fields and check boxes and keeps raw pointers to them; save_spacing()
 * collects them through working_values(), has them checked and writes the result to the preset in
 * one change. The reset buttons alter only the controls, so they too take effect on saving. The
 * pointers are valid only while the page stands, which is why they are cleared on leaving, before
 * each build and after a failed one.
 */
#include "ui/views/spacing_view.h"

#include "core/common/errors.h"
#include "core/settings/document_members.h"
#include "shell/management/shell.h"
#include "ui/views/rows.h"

namespace tessiva {

namespace {

// The index is the side number shared by the margin values, the entry handles and LinkedSides: 0
// left, 1 right, 2 top, 3 bottom. Reordering the captions alone would put values under the wrong
// names.
constexpr std::array<const char*, 4> kMarginCaptions = {"Left (%)", "Right (%)", "Top (%)", "Bottom (%)"};

}  // namespace

SpacingView::SpacingView(ViewContext& context) : context_(context) {}

SpacingView::~SpacingView() = default;

// Clears whatever refers to the current page, while the preset name is kept. The id list must be
// emptied too: build_margins() appends to it, and leftovers would keep the first positions and
// pair new display names with old ids.
void SpacingView::forget_handles() {
    display_ = nullptr;
    margins_.fill(nullptr);
    gap_ = nullptr;
    link_ = protect_ = together_ = expand_outer_ = expand_inner_ = nullptr;
    linked_.reset();
    display_ids_.clear();
}

void SpacingView::leave() { forget_handles(); }

void SpacingView::build(Container& body) {
    forget_handles();
    // A section that throws midway leaves some handles set for a page that was never finished.
    // They are dropped before the exception goes on to the caller.
    try {
        Shell& shell = context_.shell;
        Rows& rows = context_.rows;
        FamilyControls& c = context_.controls;
        // Fixed at build time: saving goes to the preset named on the page, even if another one
        // has been selected since.
        preset_name_ = shell.settings().selected();
        body.column.add(rows.label(body, "Preset spacing", "title"), Align::fill);
        body.column.add(rows.label(body, preset_name_, "body", true), Align::fill, c._px(4));
        build_margins(body);
        build_gaps(body);
        build_expansion(body);
        body.column.add(c._button(body, "Save spacing", [this] { save_spacing(); }), Align::fill, c._px(16));
    } catch (...) {
        forget_handles();
        throw;
    }
}

void SpacingView::build_margins(Container& body) {
    Shell& shell = context_.shell;
    Rows& rows = context_.rows;
    FamilyControls& c = context_.controls;
    Container card = rows.section(body, "Display and outer margins",
                                  "Reserve desktop space on any side. Saving changes future drop zones; existing "
                                  "windows stay in place.");
    const DisplayRecord shown = shell.monitor();
    const SpacingValues values = spacing_values(shell.layout(), shown.id);
    std::vector<std::string> choices = display_choices(shell.displays);
    // Starts from the first display, or an empty text when there is none, and is replaced when the
    // shell's current monitor is found in the list. The loop relies on display_choices() giving
    // one text per display in the same order, and it fills display_ids_ in that order for the
    // lookup at saving.
    std::string current = choices.empty() ? std::string() : choices.front();
    for (std::size_t i = 0; i < shell.displays.size(); ++i) {
        display_ids_.push_back(shell.displays[i].id);
        if (shell.displays[i].id == shown.id) current = choices[i];
    }
    // The choice is read only when the values are collected. Picking another display does not
    // reload the margin fields.
    display_ = &c._combobox(card, current, choices, 28);
    card.column.add(*display_, Align::fill, c._px(10), c._px(5));
    for (int side = 0; side < 4; ++side) {
        RoundedEntry& entry = rows.field(card, kMarginCaptions[static_cast<std::size_t>(side)],
                                         values.margins[static_cast<std::size_t>(side)]);
        margins_[static_cast<std::size_t>(side)] = &entry;
    }
    // LinkedSides decides which sides receive a text, and this callback does the writing. The null
    // test covers handles already cleared.
    linked_ = std::make_unique<LinkedSides>([this](int side, const std::string& text) {
        if (RoundedEntry* entry = margins_[static_cast<std::size_t>(side)]) entry->set_text(text);
    });
    // Attached in a second loop, once all four entries and linked_ exist, so that filling the
    // fields with stored values does not count as an edit to be copied to other sides.
    for (int side = 0; side < 4; ++side) {
        RoundedEntry* entry = margins_[static_cast<std::size_t>(side)];
        entry->on_change = [this, side, entry] {
            if (linked_) linked_->changed(side, entry->text());
        };
    }
    // The link is not stored with the preset, so every build starts unlinked.
    link_ = &rows.check(card, "Link all sides", false, [this](bool on) {
        if (linked_) linked_->set_linked(on);
    });
    card.column.add(c._button(card, "Reset margins to defaults",
                              [this] {
                                  // Each side its own default, "Link all sides" or not.
                                  if (linked_) linked_->write_all(default_margin_texts());
                              },
                              true),
                    Align::left, c._px(6));
}

void SpacingView::build_gaps(Container& body) {
    Shell& shell = context_.shell;
    Rows& rows = context_.rows;
    FamilyControls& c = context_.controls;
    // Only the gap and the two resizing flags are taken from this result; the margins have their
    // own read for the shown display.
    const SpacingValues values = spacing_values(shell.layout(), "");
    Container card = rows.section(body, "Gaps and resizing");
    gap_ = &rows.field(card, "Minimum gap (px at 100% scale)", values.gap);
    protect_ = &rows.check(card, "Protect the gap when resizing placed windows", values.protect, nullptr);
    together_ = &rows.check(card, "Resize neighboring windows together", values.together, nullptr);
    card.column.add(rows.label(card, "By default, resizing stops at a neighbor. Dragging a window away always "
                                     "releases it.",
                               "label", true, c._px(520)),
                    Align::fill, c._px(4));
    card.column.add(c._button(card, "Reset gaps and resizing",
                              [this] {
                                  if (gap_) gap_->set_text(default_gap_text());
                                  // These two defaults are literals here, unlike the gap text, and
                                  // must be changed together with the defaults used elsewhere.
                                  if (protect_) protect_->set_checked(true);
                                  if (together_) together_->set_checked(false);
                              },
                              true),
                    Align::left, c._px(6));
}

void SpacingView::build_expansion(Container& body) {
    Shell& shell = context_.shell;
    Rows& rows = context_.rows;
    FamilyControls& c = context_.controls;
    const SpacingValues values = spacing_values(shell.layout(), "");
    Container card = rows.section(body, "Expansion",
                                  "Use Expand placed windows on Home, or Ctrl + Alt + Space. A second activation "
                                  "restores the spacing used when those windows were placed.");
    expand_outer_ = &rows.check(card, "Expansion removes outer margins", values.expand_outer, nullptr);
    expand_inner_ = &rows.check(card, "Expansion removes window gaps", values.expand_inner, nullptr);
    card.column.add(c._button(card, "Reset expansion",
                              [this] {
                                  if (expand_outer_) expand_outer_->set_checked(true);
                                  if (expand_inner_) expand_inner_->set_checked(false);
                              },
                              true),
                    Align::left, c._px(6));
}

// A control that does not exist leaves its member as SpacingValues initialises it, so the call is
// also valid when no page is shown.
SpacingValues SpacingView::working_values() const {
    SpacingValues v;
    if (display_) {
        const auto& values = display_->values();
        // The box yields a text, while saving needs an id, so the position links them: with texts
        // A, B and ids m1, m2, choosing B gives m2. Both lengths bound the loop.
        for (std::size_t i = 0; i < values.size() && i < display_ids_.size(); ++i)
            if (values[i] == display_->value()) v.monitor = display_ids_[i];
    }
    for (std::size_t i = 0; i < 4; ++i)
        if (margins_[i]) v.margins[i] = margins_[i]->text();
    if (gap_) v.gap = gap_->text();
    if (protect_) v.protect = protect_->checked();
    if (together_) v.together = together_->checked();
    if (expand_outer_) v.expand_outer = expand_outer_->checked();
    if (expand_inner_) v.expand_inner = expand_inner_->checked();
    return v;
}

void SpacingView::save_spacing() {
    Shell& shell = context_.shell;
    const Json& layouts = layouts_of(shell.config());
    // The preset may have been deleted or renamed while the page was open; stopping here avoids
    // creating it again under its old name.
    if (!layouts.contains(preset_name_)) {
        context_.host.notice("This preset no longer exists.");
        return;
    }
    const SpacingValues values = working_values();
    // Falls back to the shell's current monitor when the chosen id matches no display, for
    // instance because it was disconnected after the page was built.
    DisplayRecord display = shell.monitor();
    for (const auto& d : shell.displays)
        if (d.id == values.monitor) display = d;
    // The new layout is worked out before the document is touched. When a value is refused, the
    // message is shown, nothing is stored and the typed texts stay in the fields to be corrected.
    Json checked;
    try {
        checked = checked_spacing(layouts.at(preset_name_), values, display);
    } catch (const ValidationError& refused) {
        context_.host.error(refused.what());
        return;
    } catch (const ConversionError& refused) {
        context_.host.error(refused.what());
        return;
    }
    // The edit captures locals by reference and moves the checked layout out, so it has to run
    // once, before change() returns.
    shell.settings().change(audience::presets | audience::gestures, SaveTiming::now,
                            [&](Json& document) { layouts_of(document)[preset_name_] = std::move(checked); });
    // While saving fails the store's sentence says so; "saved" would not be true.
    if (!shell.settings().problem()) context_.host.notice("Preset spacing saved. Existing windows stayed in place.");
}

}  // namespace tessiva
