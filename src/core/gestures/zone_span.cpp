/*
 * Computes the zones lit during a drag and the rectangle that several chosen zones cover. Each
 * frame goes through update, which maintains the anchor and then asks drop for the answer, so
 * lighting and dropping follow one rule. The anchor is kept with a copy of its zone list, because
 * its index means nothing in another list.
 */
#include "core/gestures/zone_span.h"

#include <algorithm>

namespace tessiva {

std::vector<std::size_t> span_selection(std::size_t anchor, std::size_t hovered, const std::vector<Rect>& zones) {
    const bool anchor_in = anchor < zones.size(), hovered_in = hovered < zones.size();
    if (!anchor_in && !hovered_in) return {};
    // A single valid end selects just itself: with four zones, anchor 7 and hovered 2 give {2}.
    if (!anchor_in || !hovered_in) return {anchor_in ? anchor : hovered};
    const Rect& a = zones[anchor];
    const Rect& b = zones[hovered];
    const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const Rect box{left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
    std::vector<std::size_t> chosen;
    // Walking by index keeps the result ascending, and testing the ends by index keeps them
    // selected whatever the rectangle arithmetic gives.
    for (std::size_t i = 0; i < zones.size(); ++i)
        if (i == anchor || i == hovered || box.contains(zones[i])) chosen.push_back(i);
    return chosen;
}

std::optional<Rect> span_bounds(const std::vector<Rect>& zones, const std::vector<int>& chosen) {
    if (chosen.empty()) return std::nullopt;
    // The zeros are placeholders that the first rectangle replaces; taking the minimum with them
    // would pull the box to the origin.
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (int index : chosen) {
        if (index < 0 || static_cast<std::size_t>(index) >= zones.size()) return std::nullopt;
        const Rect& r = zones[static_cast<std::size_t>(index)];
        left = first ? r.x : std::min(left, r.x);
        top = first ? r.y : std::min(top, r.y);
        right = first ? r.right() : std::max(right, r.right());
        bottom = first ? r.bottom() : std::max(bottom, r.bottom());
        first = false;
    }
    return Rect{left, top, right - left, bottom - top};
}

std::vector<std::size_t> ZoneSpan::update(const std::vector<Rect>& zones, std::optional<std::size_t> hovered,
                                          bool held) {
    if (hovered && *hovered >= zones.size()) hovered.reset();
    // Clearing comes before anchoring, so when the zones change with the key still down, the same
    // frame can anchor anew at the hovered zone.
    if (!held || (anchor_ && zones_ != zones)) clear();
    if (held && !anchor_ && hovered) {
        anchor_ = hovered;
        zones_ = zones;
    }
    return drop(zones, hovered, held);
}

std::vector<std::size_t> ZoneSpan::drop(const std::vector<Rect>& zones, std::optional<std::size_t> hovered,
                                        bool held) const {
    if (!hovered || *hovered >= zones.size()) return {};
    if (held && anchor_ && zones_ == zones) return span_selection(*anchor_, *hovered, zones);
    return {*hovered};
}

void ZoneSpan::clear() {
    anchor_.reset();
    zones_.clear();
}

}  // namespace tessiva
