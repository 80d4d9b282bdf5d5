#pragma once
// Gives the keyboard focus back to the control that opened a dialog once
// the dialog has closed, confirmed or cancelled. Windows activates the
// owner again but focuses the owner window itself, not the control, so a
// keyboard user would start over at the first control.
//
// A page built again while the dialog was open has replaced the control:
// its counterpart on the new page is found by its class and name and its
// place among the tab stops of that kind.

#include <windows.h>

#include <cstddef>
#include <string>

namespace tessiva {

class FocusReturn {
public:
    // Remembers the control of this thread that has the focus now.
    FocusReturn();
    ~FocusReturn() { restore(); }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    HWND opener() const { return opener_; }
    // Focuses the opener (or its counterpart); nothing when there was none
    // or neither is there any more.
    void restore() noexcept;

private:
    HWND find_counterpart() const;

    HWND opener_ = nullptr;
    HWND top_ = nullptr;
    std::wstring class_;
    std::wstring name_;
    std::size_t nth_ = 0;
};

}  // namespace tessiva
