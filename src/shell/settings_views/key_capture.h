#pragma once
// What the key-capture dialog decides from the key presses and releases it
// receives: the captured binding is the last largest set of keys held
// together, limited to two keys for the drag activation and one for the
// preset key; the keyboard placement's keys are system hot-key combinations
// (up to three of Shift, Ctrl, Alt and Win, with one other key for the next
// and previous zone). The dialog window only feeds codes in and shows the
// texts.

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessiva {

enum class CaptureKind { activation, preset_modifier, span, zone_keys, next_zone, previous_zone };

// The kinds that bind a keyboard placement hot key.
bool placement_kind(CaptureKind kind);

// What a key press asks of the dialog besides capturing: with keys captured
// and none held, Enter uses them; Escape pressed twice in a row cancels.
// So the keyboard always has a way out, while Enter and Escape can still be
// chosen (Enter as the first key, Escape pressed once).
enum class CaptureStep { captured, use, cancel };

class KeyCapture {
public:
    // release_clears_all: every release empties the held set (for input
    // that cannot be trusted to report which key went up).
    explicit KeyCapture(CaptureKind kind, bool release_clears_all = false);

    CaptureKind kind() const { return kind_; }
    // 2 for the activation, 1 for the preset key, 3 for the zone keys and 4
    // for the next and previous zone.
    int maximum() const;

    // Left and right Shift, Ctrl and Alt fold to 16, 17 and 18.
    static int fold(int code);

    CaptureStep press(int code);
    void release(int code);

    const std::set<int>& held() const { return held_; }
    // In ascending code order.
    const std::vector<int>& captured() const { return captured_; }
    const std::string& status() const { return status_; }

    // The binding to store, or nothing (the status then asks for keys).
    std::optional<std::vector<int>> use();

    // What the settings view shows for a binding of this kind.
    std::string binding_text(const std::vector<int>& codes) const;

    std::string title() const;
    std::string heading() const;

private:
    CaptureKind kind_;
    bool release_clears_all_;
    std::set<int> held_;
    std::vector<int> captured_;
    std::string status_;
    int last_press_ = 0;
};

}  // namespace tessiva
