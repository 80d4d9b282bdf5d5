#pragma once
// The Windows & rules view: an open window placed into a zone once, a
// program remembered for its future windows (and held there with Keep), and
// the remembered programs in their priority order. The window list refreshes
// every 700 ms while its page exists. A page built again for the same view
// (after Remember, Up, Down or Remove) keeps the selected window and zone,
// and the status line keeps saying what was just placed where.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "core/settings/program_rule.h"
#include "shell/placement/place_form.h"
#include "ui/controls/container.h"
#include "ui/controls/zone_map.h"
#include "ui/views/view.h"
#include "ui/views/view_context.h"

namespace tessiva {

class CheckButton;
class Label;
class PlacementController;
class RoundedButton;
class WindowList;

// A clickable miniature of the selected preset's zones on its display.
// on_select gets the zone the user picks; selected tells the chosen zone
// (absent: none is marked); height in design pixels.
ZoneMap& zone_map(ViewContext& context, Container& parent, std::function<void(std::size_t)> on_select,
                  std::function<std::optional<std::size_t>()> selected = nullptr, int height = 180);

class RulesView final : public View {
public:
    explicit RulesView(ViewContext& context);
    ~RulesView() override;

    void build(Container& body) override;
    void leave() override;

    // The moving buttons of each rule on the current page, in rule order
    // (null where a rule has none).
    struct RuleButtons {
        RoundedButton* up = nullptr;
        RoundedButton* down = nullptr;
    };
    std::vector<RuleButtons> rule_buttons() const;

    // Handles of the current page; null when none is shown (or in preview mode).
    WindowList* window_list() const;
    ZoneMap* map() const;
    Label* status_line() const;
    Label* destination_line() const;
    CheckButton* remember_box() const;
    CheckButton* keep_box() const;
    // One refresh of the list, as the timer makes it.
    void refresh();
    // Whether the next refresh is scheduled.
    bool refresh_pending() const { return refresh_job_.has_value(); }

private:
    struct Page;
    PlacementController& controller() const;
    void drop_page();
    void build_chooser(Container& card, const std::shared_ptr<Page>& page);
    void build_rules(Container& body, Page& page);
    void selection_changed(Page& page);
    void refresh(Page& page);
    void schedule_refresh(std::weak_ptr<Page> page);
    void set_status(Page& page, const std::string& text);
    void show_status(Page& page);
    void place(Page& page);
    // Changes the rules through the settings; heard_by as the store takes it.
    void change_rules(unsigned heard_by, const std::function<void(Json& rules)>& edit);
    static Json& rule_at(Json& rules, std::size_t index);
    void build_left_alone(Container& body);
    void leave_alone(Page& page);
    void place_again(const std::string& program);
    void set_rule_flag(std::size_t index, RuleField field, bool value);
    void choose_destination(std::size_t index, const std::string& choice);
    void move(std::size_t index, int step);
    void remove(std::size_t index);

    ViewContext& context_;
    std::shared_ptr<Page> page_;
    std::optional<TimerId> refresh_job_;
    // Outlive a page, until another view is shown: the selection and zone a
    // new page of this view starts with, and what was placed last.
    std::optional<WindowHandle> kept_window_;
    std::size_t kept_zone_ = 0;
    std::optional<PlacedNote> placed_;
};

}  // namespace tessiva
