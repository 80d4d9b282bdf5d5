#pragma once
// The base of every control: owns one window, routes its messages to the
// object and keeps errors from escaping into Windows.
//
// Two kinds of window back a widget: the program's own class ("a panel",
// for containers, labels, cards and canvases) and subclassed system
// controls (BUTTON, EDIT, COMBOBOX), which keep their native keyboard
// behaviour. Notifications that a system control sends to its parent are
// reflected back to the control's own object.

#include <windows.h>

#include <optional>
#include <string>

#include "ui/controls/accessible_object.h"
#include "ui/controls/ui_context.h"

namespace tessiva {

struct NaturalSize {
    int width = 0;
    int height = 0;
};

class Widget : public AccessibleSource {
public:
    explicit Widget(UiContext& ui) : ui_(ui) {}
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    virtual ~Widget();

    HWND hwnd() const { return hwnd_; }
    UiContext& ui() const { return ui_; }

    // The size the widget wants when given at most available_width pixels.
    virtual NaturalSize natural(int available_width);
    // Moves and sizes the window (client coordinates of its parent).
    void place(int x, int y, int width, int height);
    int width() const;
    int height() const;
    // True when the widget's window is a child of parent (a widget is only
    // reused under the parent it was made in).
    bool owned_by(HWND parent) const;

    // The widget behind a window made by this layer, or null.
    static Widget* from(HWND hwnd);

    // What screen readers are told about the control; absent leaves the
    // answer to Windows.
    std::optional<AccessibleInfo> accessible_info() const override { return std::nullopt; }
    // The name read for a control whose caption is drawn apart from it.
    void set_accessible_name(const std::string& name);
    const std::wstring& accessible_name() const { return accessible_name_; }
    // The name to read: the one set, else the text of the label just before
    // the control (the caption a row puts at its left or above it).
    std::wstring caption() const;

protected:
    // A window of the program's panel class.
    void create_panel(HWND parent, DWORD style, DWORD ex_style = 0, const wchar_t* title = L"");
    // A system control, subclassed, in font (the "label" font when null),
    // made at bounds (in its parent's client coordinates). Every message a
    // subclassed control gets costs, so it is made where and as it will be.
    void create_system(const wchar_t* class_name, HWND parent, DWORD style, DWORD ex_style, const std::wstring& text,
                       HFONT font = nullptr, RECT bounds = {});

    // Messages of the window. Return call_default(...) for what is not handled.
    virtual LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT call_default(UINT message, WPARAM wparam, LPARAM lparam);
    // A notification this system control sent to its parent; true when handled.
    virtual bool reflected(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) { return false; }
    // Tells screen readers that the name, state, value or selection changed.
    void accessible_changed(DWORD event, long child = CHILDID_SELF) const { AccessibleAnchor::changed(hwnd_, event, child); }

    UiContext& ui_;

private:
    static LRESULT CALLBACK panel_proc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK system_proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT dispatch(UINT message, WPARAM wparam, LPARAM lparam);
    // dispatch with every error reported to the host; absent after one.
    std::optional<LRESULT> dispatch_reporting(UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    static bool reflect_to_child(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
    void detach();

    HWND hwnd_ = nullptr;
    // Made under it and never moved to another: asking would be a request to
    // the window system under some systems.
    HWND parent_ = nullptr;
    // Where place() last put the window; forgotten when anything else moves it.
    std::optional<RECT> placed_;
    bool placing_ = false;
    bool subclassed_ = false;
    AccessibleAnchor accessible_;
    std::wstring accessible_name_;
    WNDPROC original_proc_ = nullptr;
};

// The class name of the panel windows.
inline constexpr const wchar_t* kPanelClass = L"TessivaPanel";

// Colours as GDI takes them.
COLORREF colorref(const std::string& hex);

// Fills a rectangle with a colour.
void fill_rect(HDC dc, const RECT& rect, const std::string& hex);
void fill_rect(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel frame along the inside of rect.
void frame_rect(HDC dc, const RECT& rect, COLORREF colour);

// Text extent of one line in a font.
SIZE text_extent(HFONT font, const std::wstring& text);

}  // namespace tessiva
