#include "shell/settings_views/key_capture.h"

#include <utility>

#include "core/gestures/key_names.h"

namespace tessiva {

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
    // The settings document takes only these codes.
    if (code < 8 || code > 254) return CaptureStep::captured;
    if (held_.contains(code)) return CaptureStep::captured;  // auto-repeat
    const int previous = std::exchange(last_press_, code);
    constexpr int kEnter = 13, kEscape = 27;
    if (held_.empty() && code == kEscape && previous == kEscape) return CaptureStep::cancel;
    if (held_.empty() && code == kEnter && !captured_.empty()) return CaptureStep::use;
    if (held_.empty()) captured_.clear();
    held_.insert(code);
    const int most = maximum();
    if (static_cast<int>(held_.size()) > most) {
        status_ = "Use at most " + std::to_string(most) + (most == 1 ? " key." : " keys.");
        captured_.clear();
        return CaptureStep::captured;
    }
    if (held_.size() >= captured_.size()) {
        captured_.assign(held_.begin(), held_.end());
        status_ = binding_name(captured_);
    }
    return CaptureStep::captured;
}

void KeyCapture::release(int code) {
    if (release_clears_all_)
        held_.clear();
    else
        held_.erase(fold(code));
}

std::optional<std::vector<int>> KeyCapture::use() {
    if (captured_.empty() || static_cast<int>(captured_.size()) > maximum()) {
        status_ = "Press your chosen key combination first.";
        return std::nullopt;
    }
    return captured_;
}

std::string KeyCapture::binding_text(const std::vector<int>& codes) const {
    std::string text = binding_name(codes);
    if (kind_ == CaptureKind::preset_modifier) text += " + 1\xE2\x80\x93" "9";
    return text;
}

std::string KeyCapture::title() const {
    if (kind_ == CaptureKind::span) return "Choose span key";
    return kind_ == CaptureKind::activation ? "Choose activation" : "Choose preset key";
}

std::string KeyCapture::heading() const {
    if (kind_ == CaptureKind::span) return "Press the key to hold for spanning zones";
    return kind_ == CaptureKind::activation ? "Hold one key or two together"
                                            : "Press the key to hold with 1\xE2\x80\x93" "9";
}

}  // namespace tessiva
