/*
 * Builds the page that places an open window into a zone and edits the remembered rules and the
 * programs left alone. Each build makes one shared Page with the control handles and the current
 * choice; control actions and the 700 ms timer hold it weakly, so they do nothing once it is
 * dropped. Window data flows from the controller's snapshots through refresh into the list, and
 * from the selection into the status line. Rule edits go through the settings store by position in
 * the list, so whatever changes the order or number of rules renders the page again.
 */
#include "ui/views/rules_view.h"

#include <windows.h>

#include <utility>

#include "core/common/errors.h"
#include "core/placement/program_key.h"
#include "core/settings/document_members.h"
#include "core/settings/layout_record.h"
#include "core/settings/program_rule.h"
#include "core/layout/geometry.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "shell/management/shell.h"
#include "shell/settings/settings_store.h"
#include "shell/placement/place_form.h"
#include "shell/placement/placement_controller.h"
#include "shell/placement/rule_list.h"
#include "shell/placement/window_rows.h"
#include "ui/controls/control_factory.h"
#include "ui/controls/panel.h"
#include "ui/controls/rounded_button.h"
#include "ui/controls/window_list.h"
#include "ui/views/rows.h"

namespace tessiva {

namespace {

// The pause before each single refresh; schedule_refresh sets the next one every time it fires.
constexpr int kRefreshMs = 700;

const char* const kIntro = "Choose a window and its destination. Remember it only if you want to.";
const char* const kVisibleDescription =
    "The list refreshes while this page is open. Dialogs, minimized and full-screen windows are excluded.";
const char* const kPreviewOnly = "Open-window control is available on Windows.";
const char* const kRememberText = "Remember for this program";
// The space after \x94 is needed: a hex escape takes in every hex digit that follows, and the next
// word starts with one.
const char* const kKeepText = "Keep in zone \xE2\x80\x94 correct the program if it moves itself";
const char* const kManualCaption =
    "Manual dragging or resizing releases Keep for that window. Its saved opening rule remains.";
const char* const kRememberedDescription =
    "Priority runs from top to bottom and can rearrange active Keep windows when they compete for space. "
    "Destination changes affect future openings; Reapply moves currently open windows. Windows of one program "
    "share a destination.";
const char* const kNoRules = "No remembered programs yet. Place a window with Remember enabled to add one.";
const char* const kLeftAloneDescription =
    "Their new windows stay where they open and Keep does not hold them. You can still drop them into a zone.";
const char* const kNoneLeftAlone = "No program is left alone.";
const char* const kLeftAloneNotice = "This program's new windows will stay where they open.";
const char* const kNoIdentityToLeaveAlone = "Windows did not provide this program\u2019s identity.";
const char* const kClosing =
    "Opening rules follow a position in the layout, so they also work when its number of zones changes. Keep is "
    "optional; ordinary windows stay where you put them.";

// Turns a missing zone list into an empty array, so callers can take size() without a null check.
// The fallback is static because a reference to it is returned.
const Json& zones_of(const Json& layout) {
    static const Json none = Json::array();
    const Json& zones = stored_zones(layout);
    return zones.is_null() ? none : zones;
}

}  // namespace

// What one build of the page holds; dropped when the page is rebuilt or
// left. The refresh timer holds it weakly and stops once it is gone.
struct RulesView::Page {
    // The controls belong to the container's store; the page only points at them, and a rebuild
    // makes new ones.
    WindowList* list = nullptr;
    ZoneMap* map = nullptr;
    Label* destination = nullptr;
    Label* status = nullptr;
    CheckButton* remember = nullptr;
    CheckButton* keep = nullptr;
    WindowRows shown;  // the handles and texts of the rows
    std::optional<WindowHandle> current_window;
    // Counted from 0, while the texts count from 1: 0 is shown as "Zone 1".
    std::size_t current_zone = 0;
    RememberKeep checks;
    // One entry for each rule in rule order, so a rule's index finds its buttons; empty when no
    // rule is listed.
    std::vector<RuleButtons> rule_buttons;
};

ZoneMap& zone_map(ViewContext& context, Container& parent, std::function<void(std::size_t)> on_select,
                  std::function<std::optional<std::size_t>()> selected, int height) {
    Shell& shell = context.shell;
    ZoneMapSource source;
    // The scene is worked out at each call, so a change of display, layout or overlay style shows
    // the next time the map asks for it. Only the shell is captured, and it must outlive the map.
    source.scene = [&shell] {
        const DisplayRecord display = shell.monitor();
        ZoneMapScene scene;
        scene.screen = display.screen;
        scene.targets = targets(display.work, shell.layout(), false, display.scale);
        scene.style = shell.settings().overlay_style();
        return scene;
    };
    // An absent function is replaced by one that marks no zone, so the source always has something
    // to call.
    source.selected = selected ? std::move(selected) : [] { return std::optional<std::size_t>(); };
    source.on_select = std::move(on_select);
    FamilyControls& c = context.controls;
    // The height is scaled to real pixels here; callers pass design pixels.
    return parent.store.make<ZoneMap>(c.ui(), parent.window, parent.background, c._px(height), std::move(source),
                                      c.ui().focus_ring_style(8));
}

RulesView::RulesView(ViewContext& context) : context_(context) {}

// The timer's action captures this view, so the pending job has to be cancelled before the view
// goes away.
RulesView::~RulesView() { leave(); }

WindowList* RulesView::window_list() const { return page_ ? page_->list : nullptr; }
ZoneMap* RulesView::map() const { return page_ ? page_->map : nullptr; }
Label* RulesView::status_line() const { return page_ ? page_->status : nullptr; }
Label* RulesView::destination_line() const { return page_ ? page_->destination : nullptr; }
CheckButton* RulesView::remember_box() const { return page_ ? page_->remember : nullptr; }
CheckButton* RulesView::keep_box() const { return page_ ? page_->keep : nullptr; }

// Throws when there is no placement controller. build checks for that first and leaves no page
// behind, so the page's own actions do not run into it.
PlacementController& RulesView::controller() const {
    if (!context_.assignments) throw ValidationError("Open-window control is available on Windows.");
    return *context_.assignments;
}

// The vector is a copy, but the buttons it points to are those of the current page and must not be
// used after a rebuild.
std::vector<RulesView::RuleButtons> RulesView::rule_buttons() const {
    return page_ ? page_->rule_buttons : std::vector<RuleButtons>{};
}

// Ends the current page but keeps the chosen window, zone and last placement for the next build.
// Once page_ is reset, the weak pointers held by the old controls and the timer expire, unless an
// action is still running and holds the page.
void RulesView::drop_page() {
    if (refresh_job_) context_.timers.cancel(*refresh_job_);
    refresh_job_.reset();
    page_.reset();
}

// Unlike drop_page, this also forgets what was chosen and placed, so the view starts afresh when
// it is shown again.
void RulesView::leave() {
    drop_page();
    kept_window_.reset();
    kept_zone_ = 0;
    placed_.reset();
}

void RulesView::build(Container& body) {
    // The old page goes first, so its timer cannot fire while the new controls are being made.
    drop_page();
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Column& col = body.column;
    col.add(rows.label(body, "Windows & rules", "title"));
    col.add(rows.label(body, kIntro, "label", true, c._px(570)), Align::fill, 8);

    Container card = rows.section(body, "Visible windows", kVisibleDescription);
    // Returning here leaves page_ null: the handle getters return null, refresh does nothing and
    // no timer is started.
    if (!context_.shell.native || !context_.assignments) {
        card.column.add(rows.label(card, kPreviewOnly, "label", true, c._px(520)), Align::fill, 8);
        return;
    }
    auto page = std::make_shared<Page>();
    // The same view built again goes on with the window and zone chosen.
    page->current_window = kept_window_;
    // The layout may have fewer zones than when the zone was chosen: a kept zone 3 is out of range
    // with three zones (0 to 2) and falls back to 0.
    if (kept_zone_ >= zones_of(context_.shell.layout()).size()) kept_zone_ = 0;
    page->current_zone = kept_zone_;
    // The list is filled from the controller's snapshots further down, so the scan has to come
    // before that.
    controller().scan(true);
    build_chooser(card, page);
    build_rules(body, *page);
    build_left_alone(body);
    col.add(rows.label(body, kClosing, "label", true, c._px(570)), Align::fill, 16, 16);
    // Only a page that was built whole refreshes.
    page_ = page;
    // The first fill takes the same path as the timer's, so selection and status are set in one
    // place.
    refresh(*page_);
    schedule_refresh(page_);
}

void RulesView::build_chooser(Container& card, const std::shared_ptr<Page>& shared) {
    FamilyControls& c = context_.controls;
    Page& page = *shared;
    // The controls' actions reach the page state only while it lives: a
    // hidden page that is about to be destroyed may still see a message.
    auto on_page = [weak = std::weak_ptr<Page>(shared)](auto action) {
        // Locking does more than test for life: it keeps the page alive until the action returns.
        // Place window and the leave-alone button can render the view from inside their action,
        // which drops page_ while their Page reference is still in use.
        return [weak, action](auto... args) {
            if (auto page = weak.lock()) action(*page, args...);
        };
    };
    Rows& rows = context_.rows;

    // The list at the left, the zone map and its destination at the right.
    auto columns = std::make_unique<Row>();
    WindowListStyle style;
    style.background = card.background;
    style.foreground = c.palette_values().FG;
    style.font = c._font("label");
    style.row_padding = c._px(6);
    style.text_inset = c._px(8);
    style.bar_width = c._px(10);
    style.bar_gap = c._px(4);
    style.ring = c.ui().focus_ring_style(8);
    style.ring_gap = c._px(2);
    page.list = &card.store.make<WindowList>(c.ui(), card.window, style,
                                             on_page([this](Page& p) { selection_changed(p); }));
    columns->add(*page.list, true, 0, 8);
    auto right = std::make_unique<Column>();
    page.map = &zone_map(
        context_, card,
        on_page([this](Page& p, std::size_t zone) {
            // Stored in both places: the page's copy is what gets placed and marked, the view's
            // copy survives a rebuild.
            p.current_zone = kept_zone_ = zone;
            p.destination->set_text("Zone " + std::to_string(zone + 1));
        }),
        [weak = std::weak_ptr<Page>(shared)] {
            // The map asks for the zone to mark through this; once the page is gone nothing is
            // marked.
            auto p = weak.lock();
            return p ? std::optional<std::size_t>(p->current_zone) : std::nullopt;
        });
    right->add(*page.map, Align::fill);
    page.destination = &rows.label(card, "Zone " + std::to_string(page.current_zone + 1), "label");
    right->add(*page.destination, Align::fill, 4);
    columns->add(std::move(right), true, 8, 0);
    card.column.add(std::move(columns), 12);

    // The two boxes depend on each other. with_remember and with_keep work out the pair that
    // results from a click, and the other box is then set from it, so p.checks and what is shown
    // stay in step. A rebuilt page starts with both unchecked.
    page.remember = &c._check(card, kRememberText, false, on_page([](Page& p, bool value) {
        p.checks = with_remember(p.checks, value);
        p.keep->set_checked(p.checks.keep);
    }));
    card.column.add(*page.remember, Align::fill, 12, 4);
    page.keep = &c._check(card, kKeepText, false, on_page([](Page& p, bool value) {
        p.checks = with_keep(p.checks, value);
        p.remember->set_checked(p.checks.remember);
    }));
    card.column.add(*page.keep, Align::fill, 4, 4);
    card.column.add(rows.label(card, kManualCaption, "caption", true, c._px(520)), Align::fill, 3, 8);
    // A starting text only; refresh puts in the status of the selected window at the end of build,
    // if there is one.
    page.status = &rows.label(card, SELECT_WINDOW_STATUS, "label", true, c._px(520));
    card.column.add(*page.status, Align::fill, 0, 8);
    card.column.add(c._button(card, "Place window", on_page([this](Page& p) { place(p); })), Align::fill);
    card.column.add(c._button(card, "Never place this program automatically",
                              on_page([this](Page& p) { leave_alone(p); }), true),
                    Align::left, c._px(6));
}

void RulesView::build_left_alone(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    const std::vector<std::string> programs = context_.shell.settings().texts(Setting::never_place);
    Container card = rows.section(body, "Programs left alone", kLeftAloneDescription);
    if (programs.empty()) {
        card.column.add(rows.label(card, kNoneLeftAlone, "label", true, c._px(520)), Align::fill, 8);
        return;
    }
    for (const std::string& program : programs) {
        auto line = std::make_unique<Row>();
        line->add(rows.label(card, program, "caption", false, c._px(440), Anchor::left), true, 0, 0, Align::left);
        // The program is captured by value, since the list it comes from ends with this method.
        // Removing by name rather than by index also keeps the action right if the list has
        // changed meanwhile.
        line->add(c._button(card, "Remove", [this, program] { place_again(program); }, true, true), false,
                  c._px(8));
        card.column.add(std::move(line), c._px(8));
    }
}

// Adds the selected window's program to the list of programs that are never placed. The list holds
// program keys, not windows, so the handle is first looked up in the controller's snapshots to get
// the path.
void RulesView::leave_alone(Page& page) {
    if (!page.current_window) {
        context_.host.notice(SELECT_WINDOW_STATUS);
        return;
    }
    std::string program;
    for (const WindowSnapshot& snapshot : controller().snapshots)
        if (snapshot.hwnd == *page.current_window) program = program_key(std::string_view(snapshot.program_path));
    // Empty when the window is no longer among the snapshots, or when its path yields no key; the
    // settings are then left as they are.
    if (program.empty()) {
        context_.host.notice(kNoIdentityToLeaveAlone);
        return;
    }
    SettingsStore& settings = context_.shell.settings();
    Json list = settings.value(Setting::never_place);
    // A stored value of another type is replaced by an empty list, as push_back needs an array.
    if (!list.is_array()) list = Json::array();
    list.push_back(program);
    settings.set(Setting::never_place, list);
    context_.host.render();
    context_.host.notice(kLeftAloneNotice);
}

void RulesView::place_again(const std::string& program) {
    SettingsStore& settings = context_.shell.settings();
    Json list = Json::array();
    // Copies every entry but this one, so a program listed twice is removed completely.
    for (const std::string& listed : settings.texts(Setting::never_place))
        if (listed != program) list.push_back(listed);
    settings.set(Setting::never_place, list);
    // Kept last: `program` belongs to the action of a button on the page that this replaces, so it
    // must not be read afterwards.
    context_.host.render();
}

// Lists the rules in priority order and gives each control the rule's position i. These positions
// hold only while the order stands, which is why move and remove render the page again, while
// changing a flag or destination does not need to.
void RulesView::build_rules(Container& body, Page& page) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Container card = rows.section(body, "Remembered programs", kRememberedDescription);
    const Json& rules = controller().rules();
    if (!rules.is_array() || rules.empty()) {
        card.column.add(rows.label(card, kNoRules, "label", true, c._px(520)), Align::fill, 8);
        return;
    }
    const Json& zones = zones_of(context_.shell.layout());
    // The combo box works with these texts; choose_destination turns the picked one back into a
    // zone.
    const std::vector<std::string> choices = zone_choices(zones.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Json& rule = rules[i];
        // A line separates two rules, so the first rule gets only a small space above it.
        if (i > 0) {
            Panel& line = card.store.make<Panel>(c.ui(), card.window, c.palette_values().BORDER);
            line.place(0, 0, 1, 1);  // one pixel high from now on
            card.column.add(line, Align::fill, 14, 14);
        } else
            card.column.add(std::make_unique<SpacerNode>(8));
        card.column.add(rows.label(card, rule_heading(i, rule), "heading"));
        card.column.add(rows.label(card, rule_program(rule), "caption", true, c._px(520)), Align::fill, 3, 5);
        rows.check(card, "Enabled", rule_enabled(rule),
                   [this, i](bool value) { set_rule_flag(i, RuleField::enabled, value); });
        rows.check(card, "Keep in zone", rule_keeps(rule),
                   [this, i](bool value) { set_rule_flag(i, RuleField::keep, value); });

        auto destination = std::make_unique<Row>();
        destination->add(rows.label(card, "Preferred destination", "label"), true);
        // The combo box's action reads the combo box, made just after it.
        auto combo = std::make_shared<RoundedCombobox*>(nullptr);
        *combo = &c._combobox(card, rule_destination(zones, rule), choices, 10, [this, i, combo] {
            // The pointer is still null while _combobox runs, so an action called during
            // construction is ignored.
            if (*combo) choose_destination(i, (*combo)->value());
        });
        destination->add(**combo, false, 8);
        card.column.add(std::move(destination), 5, 5);

        const RuleMoves moves = rule_moves(i, rules.size());
        auto buttons = std::make_unique<Row>();
        // Added for every rule, even one that can move neither way, because move looks buttons up
        // by rule index. The reference is good only until the next emplace_back, so it stays
        // within this pass of the loop.
        RuleButtons& moving = page.rule_buttons.emplace_back();
        if (moves.up) {
            moving.up = &c._button(card, "Up", [this, i] { move(i, -1); }, false, true);
            buttons->add(*moving.up, false, 0, 4);
        }
        if (moves.down) {
            moving.down = &c._button(card, "Down", [this, i] { move(i, +1); }, false, true);
            buttons->add(*moving.down, false, 0, 4);
        }
        // A copy, because `rule` refers into the controller's list, which can change before
        // Reapply is pressed. Going by program also makes the action independent of the rule's
        // position.
        const std::string program = rule_program(rule);
        buttons->add(c._button(card, "Reapply", [this, program] { controller().reapply(program); }, false, true),
                     false, 0, 4);
        buttons->add(c._button(card, "Remove", [this, i] { remove(i); }, true, true), false, 4);
        card.column.add(std::move(buttons), 8);
    }
}

// Changes the line only when the text differs, since this runs on every refresh. The heights
// before and after are measured at the present width: going from one line to two asks the host for
// a new layout, while a text of equal height does not.
void RulesView::set_status(Page& page, const std::string& text) {
    if (!page.status || page.status->text() == text) return;
    const int width = page.status->width();
    const int before = page.status->natural(width).height;
    page.status->set_text(text);
    // A longer sentence may need a line more than the page gave it.
    if (page.status->natural(width).height != before) context_.host.relayout();
}

// Combines the controller's status for each window, the selected window and the note of the last
// placement, so what was just placed can still be told after the page is rebuilt.
void RulesView::show_status(Page& page) {
    set_status(page, status_for_selection(controller().status, page.current_window, placed_));
}

// Turns the selected row into a window handle through page.shown, which must therefore match the
// rows in the list. No selection, or a row past the handles, clears the current window. It runs on
// a user's choice and after each refill.
void RulesView::selection_changed(Page& page) {
    const auto row = page.list->selected();
    page.current_window =
        row && *row < page.shown.handles.size() ? std::optional(page.shown.handles[*row]) : std::nullopt;
    kept_window_ = page.current_window;
    show_status(page);
}

// Does nothing when no page is shown, so it can be called at any time.
void RulesView::refresh() {
    if (page_) refresh(*page_);
}

void RulesView::refresh(Page& page) {
    // The controller's latest snapshots; the App's tick does the scanning.
    WindowRows fresh = window_rows(controller().snapshots);
    // The plan compares the rows now shown with the fresh ones, so the list is refilled only when
    // the plan asks for it.
    const ListRefresh plan = plan_refresh(page.shown, fresh, page.current_window);
    if (plan.refill) {
        // The order matters: fill reads the texts before they are moved away, and
        // selection_changed needs the new handles in page.shown to map the selected row.
        page.list->fill(fresh.texts, plan.select_row);
        page.shown = std::move(fresh);
        selection_changed(page);
    } else if (page.current_window) {
        // The rows can stay the same while the controller's status for the window changes, so the
        // line is still brought up to date.
        show_status(page);
    }
}

// Sets one timer job that schedules its successor. The page is passed weakly, so a waiting job
// does not keep a dropped page alive.
void RulesView::schedule_refresh(std::weak_ptr<Page> weak) {
    refresh_job_ = context_.timers.schedule(kRefreshMs, [this, weak] {
        // This job has fired, so its id is cleared first; if the action then stops early,
        // refresh_pending tells the truth and drop_page has nothing to cancel.
        refresh_job_.reset();
        auto page = weak.lock();
        // Gone with the page: the user left the view or it was rebuilt.
        if (!page || !page->list || !IsWindow(page->list->hwnd())) return;
        // Scheduled before the refresh, so an exception from the refresh does not end the series.
        schedule_refresh(weak);
        refresh(*page);
    });
}

// Places the selected window into the chosen zone, then gathers what came of it in a PlaceResult,
// from which place_outcome makes the status text and decides whether the page must be built again.
void RulesView::place(Page& page) {
    const std::string refusal = place_refusal(page.current_window.has_value(), context_.shell.paused());
    if (!refusal.empty()) {
        context_.host.notice(refusal);
        return;
    }
    // Reading the handle relies on place_refusal giving a reason whenever no window is chosen.
    const WindowHandle window = *page.current_window;
    PlacementController& assignments = controller();
    PlaceResult result;
    result.checks = page.checks;
    result.succeeded = assignments.assign(window, page.current_zone, result.checks.remember, result.checks.keep);
    // A window without a title goes by its program's name; the name stays empty if the window is
    // not among the snapshots.
    for (const WindowSnapshot& snapshot : assignments.snapshots)
        if (snapshot.hwnd == window) result.name = snapshot.title.empty() ? snapshot.program_name : snapshot.title;
    // Where it is now: a Keep rule of higher priority may have given it
    // another zone than the one chosen.
    if (const PlacementRecord* record = context_.shell.placements().find(window))
        result.zone_number = record->zone + 1;
    // The result only points at the text in the controller's map. The note below takes a copy,
    // because it has to last through later changes of that map and through a rebuild.
    auto status = assignments.status.find(window);
    if (status != assignments.status.end()) result.controller_status = &status->second;
    const PlaceOutcome outcome = place_outcome(result);
    placed_ = PlacedNote{window, result.controller_status ? std::optional(*result.controller_status) : std::nullopt,
                         outcome.status};
    // A page built by the render below starts from kept_window_, so the window just placed stays
    // selected.
    kept_window_ = window;
    if (outcome.render_page) {
        // The new or updated rule shows up; the new page keeps the window
        // selected and says what was done.
        context_.host.render();
        // The render has made a new page and refresh has set its status, so the old `page` is not
        // touched again.
        return;
    }
    show_status(page);
}

// The single way by which this view edits rules: the edit gets the rule list inside the stored
// document and the change is saved at once. References into that list are meant for use within the
// edit only.
void RulesView::change_rules(unsigned heard_by, const std::function<void(Json& rules)>& edit) {
    context_.shell.settings().change(heard_by, SaveTiming::now, [&](Json& document) { edit(rules_of(document)); });
}

// The position comes from a button made earlier, so it is checked against the list as it is now:
// index 2 with two rules left throws instead of changing another rule.
Json& RulesView::rule_at(Json& rules, std::size_t index) {
    if (!rules.is_array() || index >= rules.size()) throw ValidationError("This rule is no longer available.");
    return rules[index];
}

// No render follows, since the check box already shows the new value and the order of the rules is
// unchanged.
void RulesView::set_rule_flag(std::size_t index, RuleField field, bool value) {
    change_rules(audience::rules, [&](Json& rules) {
        Json& rule = rule_at(rules, index);
        if (field == RuleField::keep)
            set_rule_keep(rule, value);
        else
            set_rule_enabled(rule, value);
    });
}

void RulesView::choose_destination(std::size_t index, const std::string& choice) {
    // A text that names no zone changes nothing and gives no notice.
    const auto zone = zone_of_choice(choice);
    if (!zone) return;
    // The rule stores a target derived from the zone's centre in the present layout, not the
    // zone's number, so it can still be matched when the number of zones changes.
    Json target = zone_centre_target(zones_of(context_.shell.layout()), *zone);
    // Only future openings use it: the Keep windows open now stay.
    change_rules(audience::views, [&](Json& rules) { set_rule_target(rule_at(rules, index), std::move(target)); });
    context_.host.notice(DESTINATION_REMEMBERED);
}

// Moves a rule one place up (step -1) or down (step +1). Whether the focus must follow is found
// out before the render, since the buttons it is compared with belong to the page being replaced.
void RulesView::move(std::size_t index, int step) {
    // The focus follows the rule when it was on one of the moving buttons
    // (keyboard or click); a page built again would leave it where the rule was.
    bool follow = false;
    if (page_)
        for (const RuleButtons& b : page_->rule_buttons)
            follow |= (b.up && GetFocus() == b.up->hwnd()) || (b.down && GetFocus() == b.down->hwnd());
    bool moved = false;
    change_rules(audience::rules, [&](Json& rules) { moved = move_rule(rules, index, step); });
    // When the rule could not be moved, the page is still right and is left as it is.
    if (!moved) return;
    context_.host.render();
    // The rule's new position: moving rule 2 up makes it 1, moving it down makes it 3.
    const std::size_t now = step < 0 ? index - 1 : index + 1;
    // page_ is read again because the render replaced it; it is null if the new build found no
    // controller.
    if (!follow || !page_ || now >= page_->rule_buttons.size()) return;
    const RuleButtons& b = page_->rule_buttons[now];
    // The same direction again when it can go further, else the other.
    RoundedButton* target = step < 0 ? (b.up ? b.up : b.down) : (b.down ? b.down : b.up);
    // There is no target when the rule can move neither way; the focus is then left alone.
    if (target) SetFocus(target->hwnd());
}

// The positions after the removed rule shift down by one, so the page is rendered to give its
// controls the new ones. If nothing was removed they still hold.
void RulesView::remove(std::size_t index) {
    bool removed = false;
    change_rules(audience::rules, [&](Json& rules) { removed = remove_rule(rules, index); });
    if (removed) context_.host.render();
}

}  // namespace tessiva
