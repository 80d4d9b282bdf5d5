#pragma once
// The spacing view: the selected preset's display, outer margins, gap and
// behaviour flags as working values in the controls, stored only by "Save
// spacing". Leaving the view discards them.

#include <array>
#include <memory>
#include <string>

#include "shell/settings_views/spacing_draft.h"
#include "ui/views/view.h"
#include "ui/views/view_context.h"

namespace tessiva {

class CheckButton;
class RoundedButton;
class RoundedCombobox;
class RoundedEntry;

class SpacingView final : public View {
public:
    explicit SpacingView(ViewContext& context);
    ~SpacingView() override;

    void build(Container& body) override;
    void leave() override;

    // The working values the controls hold now.
    SpacingValues working_values() const;
    void save_spacing();

    // Handles of the current page; null when none is shown.
    RoundedCombobox* display_choice() const { return display_; }
    RoundedEntry* margin(int side) const { return margins_[static_cast<std::size_t>(side)]; }
    RoundedEntry* gap() const { return gap_; }
    CheckButton* link_all_sides() const { return link_; }
    const std::string& preset_name() const { return preset_name_; }

private:
    void forget_handles();
    void build_margins(Container& body);
    void build_gaps(Container& body);
    void build_expansion(Container& body);

    ViewContext& context_;
    std::string preset_name_;
    std::vector<std::string> display_ids_;
    RoundedCombobox* display_ = nullptr;
    std::array<RoundedEntry*, 4> margins_{};
    RoundedEntry* gap_ = nullptr;
    CheckButton* link_ = nullptr;
    CheckButton* protect_ = nullptr;
    CheckButton* together_ = nullptr;
    CheckButton* expand_outer_ = nullptr;
    CheckButton* expand_inner_ = nullptr;
    std::unique_ptr<LinkedSides> linked_;
};

}  // namespace tessiva
