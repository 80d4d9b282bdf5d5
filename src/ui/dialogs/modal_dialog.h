#pragma once
// A themed modal dialog owned by the main window: it takes the input grab
// (the owner is disabled while it is open) and runs its own message loop
// until it is ended. Tab moves through its controls, Escape cancels and
// Return runs the default action unless a button has the focus.

#include <functional>
#include <optional>
#include <string>

#include "ui/controls/container.h"
#include "ui/controls/widget.h"

namespace tessiva {

class ModalDialog : public Widget {
public:
    // margin: the space around the content, device pixels.
    ModalDialog(UiContext& ui, HWND owner, const std::string& title, std::string background, int margin,
                int content_width);
    ~ModalDialog() override;

    Container body() { return Container{hwnd(), background_, column_, store_}; }
    const WidgetStore& widgets() const { return store_; }
    std::string title() const;

    // Runs when Return is pressed on anything but a button.
    std::function<void()> on_return;
    // Sizes the window to its content, centres it on the owner (or puts it
    // at `offset` from the owner's top-left corner), shows it, gives the
    // focus to `first` (or the first control) and runs until end(); returns
    // the value given to end, false when closed or cancelled.
    bool run(HWND first = nullptr, std::optional<POINT> offset = std::nullopt);
    void end(bool accepted);
    bool is_running() const { return running_; }

protected:
    // A message for this dialog before any other handling; true consumes it.
    virtual bool intercept(MSG& message) { return false; }
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    bool pre_translate(MSG& message);
    void focus_next(bool backwards);

    HWND owner_;
    std::string background_;
    int margin_;
    int content_width_;
    WidgetStore store_;
    Column column_;
    bool running_ = false;
    bool accepted_ = false;
};

}  // namespace tessiva
