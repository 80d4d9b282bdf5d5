/*
 * Turns a stream of key codes into a binding. A press adds its folded code to the held set and
 * copies that set into the capture when it is at least as large; a release only shrinks the held
 * set, so the capture outlives the keys. On use, the captured keys are checked against the rules
 * of the kind and returned, or the status text says why not.
 */
#include "shell/settings_views/key_capture.h"

#include <algorithm>
#include <utility>

#include "core/gestures/input_state.h"
#include "core/gestures/key_names.h"
#include "core/gestures/placement_keys.h"

namespace tessiva {

namespace {

bool modifier_key(int code) { return standard_modifier_flag(code).has_value(); }

}  // namespace

bool placement_kind(CaptureKind kind) {
    return kind == CaptureKind::zone_keys || kind == CaptureKind::next_zone || kind == CaptureKind::previous_zone;
}

// The last kinds break to the shared return, so there is a value on every path without a default
// label that would hide a newly added kind from compiler warnings.
int KeyCapture::maximum() const {
    switch (kind_) {
        case CaptureKind::activation: return 2;
        case CaptureKind::preset_modifier:
        case CaptureKind::span: return 1;
        case CaptureKind::zone_keys: return 3;
        case CaptureKind::next_zone:
        case CaptureKind::previous_zone: break;
    }
    return 4;
}

KeyCapture::KeyCapture(CaptureKind kind, bool release_clears_all)
    : kind_(kind), release_clears_all_(release_clears_all), status_("Waiting for keys\xE2\x80\xA6") {}

int KeyCapture::fold(int code) {
    switch (code) {
        case 160: case 161: return 16;
        case 162: case 163: return 17;
        case 164: case 165: return 18;
        default: return code;
    }
}

CaptureStep KeyCapture::press(int code) {
    code = fold(code);
    // A hot key knows one Win modifier.
    if (placement_kind(kind_) && code == 92) code = 91;
    // The settings document takes only these codes.
    if (code < 8 || code > 254) return CaptureStep::captured;
    if (held_.contains(code)) return CaptureStep::captured;  // auto-repeat
    // Stored after the repeat test, so holding Escape down does not count as pressing it twice.
    // Escape, release, Escape finds 27 here and cancels; another accepted key in between resets
    // it.
    const int previous = std::exchange(last_press_, code);
    constexpr int kEnter = 13, kEscape = 27;
    if (held_.empty() && code == kEscape && previous == kEscape) return CaptureStep::cancel;
    // Enter is a command only while nothing is held, so it can still join a combination; with
    // nothing captured yet it falls through and is captured itself.
    if (held_.empty() && code == kEnter && !captured_.empty()) return CaptureStep::use;
    // A new hold starts afresh; otherwise one key could not replace an earlier capture of two at
    // the size test below.
    if (held_.empty()) captured_.clear();
    held_.insert(code);
    const int most = maximum();
    // The extra key stays in the held set. With a maximum of 2, a third key empties the capture
    // and leaves three held, so two must go up before the next press is taken.
    if (static_cast<int>(held_.size()) > most) {
        status_ = "Use at most " + std::to_string(most) + (most == 1 ? " key." : " keys.");
        captured_.clear();
        return CaptureStep::captured;
    }
    // Equal size replaces too: with 16 and 65 held, letting go of 65 and pressing 66 captures 16
    // and 66.
    if (held_.size() >= captured_.size()) {
        captured_.assign(held_.begin(), held_.end());
        status_ = placement_kind(kind_) ? hot_key_name(captured_) : binding_name(captured_);
    }
    return CaptureStep::captured;
}

// Has to map the code as press() did, or the key would stay held: 163 went in as 17, and 92 as 91
// for the placement kinds.
void KeyCapture::release(int code) {
    if (release_clears_all_)
        held_.clear();
    else
        held_.erase(placement_kind(kind_) && code == 92 ? 91 : fold(code));
}

std::optional<std::vector<int>> KeyCapture::use() {
    if (captured_.empty() || static_cast<int>(captured_.size()) > maximum()) {
        status_ = "Press your chosen key combination first.";
        return std::nullopt;
    }
    // Counts the keys that are not modifiers: Ctrl, Alt and A give 1, which the zone keys refuse
    // and the next and previous zone require.
    const auto others = std::count_if(captured_.begin(), captured_.end(), [](int code) { return !modifier_key(code); });
    if (kind_ == CaptureKind::zone_keys && others != 0) {
        status_ = "Use only Shift, Ctrl, Alt and Win; the numbers come with them.";
        return std::nullopt;
    }
    if ((kind_ == CaptureKind::next_zone || kind_ == CaptureKind::previous_zone) &&
        (others != 1 || captured_.size() > 4)) {
        status_ = "Press one key besides Shift, Ctrl, Alt and Win.";
        return std::nullopt;
    }
    return captured_;
}

std::string KeyCapture::binding_text(const std::vector<int>& codes) const {
    std::string text = placement_kind(kind_) ? hot_key_name(codes) : binding_name(codes);
    // The literal is split before the 9, which would otherwise be read as part of the hex escape.
    if (kind_ == CaptureKind::preset_modifier || kind_ == CaptureKind::zone_keys) text += " + 1\xE2\x80\x93" "9";
    return text;
}

std::string KeyCapture::title() const {
    switch (kind_) {
        case CaptureKind::activation: return "Choose activation";
        case CaptureKind::preset_modifier: return "Choose preset key";
        case CaptureKind::span: return "Choose span key";
        case CaptureKind::zone_keys: return "Choose zone keys";
        case CaptureKind::next_zone: return "Choose next-zone keys";
        case CaptureKind::previous_zone: break;
    }
    return "Choose previous-zone keys";
}

std::string KeyCapture::heading() const {
    switch (kind_) {
        case CaptureKind::activation: return "Hold one key or two together";
        case CaptureKind::preset_modifier: return "Press the key to hold with 1\xE2\x80\x93" "9";
        case CaptureKind::span: return "Press the key to hold for spanning zones";
        case CaptureKind::zone_keys: return "Hold up to three of Shift, Ctrl, Alt and Win";
        case CaptureKind::next_zone:
        case CaptureKind::previous_zone: break;
    }
    return "Press a key, with up to three of Shift, Ctrl, Alt and Win";
}

}  // namespace tessiva
