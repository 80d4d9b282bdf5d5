#pragma once
// A rounded shell around a native input: the shell draws the surface and
// holds one system control (an EDIT or a drop-down-list COMBOBOX) in its
// straight middle. The control keeps its own keyboard behaviour; the shell
// shows a two-pixel outline in the text colour while the control has focus.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ui/controls/picture_bitmap.h"
#include "ui/controls/widget.h"
#include "win/common/win_handles.h"

namespace tessiva {

struct FieldStyle {
    std::string surface;
    std::string backdrop;
    std::string edge;
    std::string foreground;
    double radius = 0;
    int height = 36;
    FontSpec font;
    friend bool operator==(const FieldStyle&, const FieldStyle&) = default;
};

// height x 12 / 46, ties to even, at least 8.
int field_inset(int height);
// height x 14 / 46, ties to even, at least 12.
int combo_arrow_size(int height);

class RoundedField;

// The system control inside a shell: reports focus to it and takes its
// colours from it.
class FieldControl : public Widget {
public:
    FieldControl(UiContext& ui, RoundedField& field) : Widget(ui), field_(field) {}

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    RoundedField& field_;
};

class RoundedField : public Widget {
public:
    RoundedField(UiContext& ui, HWND parent, FieldStyle style);

    const FieldStyle& style() const { return style_; }
    int inset() const { return inset_; }
    bool focused() const { return focused_; }
    int redraws() const { return redraws_; }
    HWND control() const { return control_ ? control_->hwnd() : nullptr; }
    HBRUSH surface_brush() const { return surface_brush_.get(); }

    NaturalSize natural(int available_width) override;
    void set_focused(bool focused);

protected:
    // The control, created with the shell's panel as parent; its natural
    // width without the inset.
    void mount(std::unique_ptr<FieldControl> control, int natural_width, int control_height);
    // Sizes the shell for a control of that natural width and height before
    // the control is made; returns where mount will put it.
    RECT reserve(int natural_width, int control_height);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    // Takes on the colours of a style of the same geometry and font; false
    // (and nothing changed) when those differ.
    bool take_colours(const FieldStyle& style);

private:
    void arrange_control();

    FieldStyle style_;
    int inset_;
    bool focused_ = false;
    std::unique_ptr<FieldControl> control_;
    int natural_width_ = 0;
    int control_height_ = 0;
    std::optional<std::tuple<int, int, bool>> last_size_;
    PictureBitmap picture_;
    UniqueBrush surface_brush_;
    int redraws_ = 0;
};

// A single-line text input in the shell.
class RoundedEntry : public RoundedField {
public:
    // width: in characters.
    RoundedEntry(UiContext& ui, HWND parent, const std::string& text, FieldStyle style, int width = 8);
    // An entry of the same look and width under the same parent takes on
    // the text; the callbacks are cleared, as on a new entry.
    bool reuse(UiContext& ui, HWND parent, const std::string& text, const FieldStyle& style, int width = 8);

    HWND entry() const { return control(); }
    std::string text() const;
    void set_text(const std::string& text);
    // Called when Return is pressed in the input.
    std::function<void()> on_return;
    // Called after every change of the text, by the user or by set_text.
    std::function<void()> on_change;

private:
    int chars_;
};

// A read-only drop-down list in the shell. command runs after the user
// picks a value; setting the value from code does not run it.
class RoundedCombobox : public RoundedField {
public:
    RoundedCombobox(UiContext& ui, HWND parent, const std::string& value, std::vector<std::string> values,
                    FieldStyle style, int width = 20, std::function<void()> command = nullptr);
    // A box of the same look, width and choices under the same parent takes
    // on the value and the command.
    bool reuse(UiContext& ui, HWND parent, const std::string& value, const std::vector<std::string>& values,
               const FieldStyle& style, int width = 20, const std::function<void()>& command = nullptr);

    HWND combo() const { return control(); }
    // The drop-down list's window; it opens along the whole field.
    HWND list() const;
    std::string value() const;
    // Only one of the values can be chosen; others are ignored.
    void set_value(const std::string& value);
    const std::vector<std::string>& values() const { return values_; }
    void picked();

private:
    std::vector<std::string> values_;
    std::function<void()> command_;
    int chars_;
};

}  // namespace tessiva
