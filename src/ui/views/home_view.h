#pragma once
// The home view: title, the presets card with its preview, the gesture
// hints, the placed-windows card; its preset line and status refresh in place.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/raster/raster.h"
#include "ui/views/view.h"
#include "ui/views/view_context.h"

namespace tessiva {

class Label;
class PreviewCanvas;
class RoundedButton;
struct PreviewPicture;

class HomeView final : public View {
public:
    explicit HomeView(ViewContext& context);
    ~HomeView() override;

    void build(Container& body) override;
    void update_preset_ui() override;
    void update_window_ui() override;
    void leave() override;
    // Redraws the preview when it is on screen.
    void draw_preview();

    // Handles of the current page; empty or null when none is shown.
    const std::vector<RoundedButton*>& preset_buttons() const { return preset_buttons_; }
    Label* preset_title() const { return preset_title_; }
    PreviewCanvas* preview() const { return preview_; }
    Label* status_text() const { return status_text_; }
    RoundedButton* expand_button() const { return expand_button_; }
    RoundedButton* pause_button() const { return pause_button_; }

private:
    void forget_handles();
    void build_presets(Container& body);
    void build_placed(Container& body);

    ViewContext& context_;
    std::vector<RoundedButton*> preset_buttons_;
    Label* preset_title_ = nullptr;
    PreviewCanvas* preview_ = nullptr;
    Label* status_text_ = nullptr;
    RoundedButton* expand_button_ = nullptr;
    RoundedButton* pause_button_ = nullptr;
    std::optional<TimerId> draw_job_;
    // Pictures that outlive a page: the title icon per size and the last
    // preview with the signature of what it shows.
    std::map<int, Image> title_icons_;
    std::string preview_signature_;
    std::shared_ptr<const PreviewPicture> preview_picture_;
};

}  // namespace tessiva
