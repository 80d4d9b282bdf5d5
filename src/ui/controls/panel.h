#pragma once
// A plain container window in one colour; also serves as a separator line.

#include <string>

#include "ui/controls/widget.h"

namespace tessiva {

class Panel : public Widget {
public:
    Panel(UiContext& ui, HWND parent, std::string background, bool visible = true);

    const std::string& background() const { return background_; }
    // A panel of the same visibility under the same parent; it takes on the colour.
    bool reuse(UiContext& ui, HWND parent, const std::string& background, bool visible = true);
    void set_background(const std::string& background);

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    std::string background_;
};

}  // namespace tessiva
