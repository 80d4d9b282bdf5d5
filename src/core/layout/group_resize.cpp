/*
 * Limits a change to one rectangle by shrinking the change itself. resize_group builds the wanted
 * end state of the group and tests it with GroupLimits; when that fails, it bisects on a single
 * fraction shared by the group, between the old positions and the wanted ones. Validity is judged
 * against the old rectangles, so they stay untouched throughout.
 */
#include "core/layout/group_resize.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace tessiva {
namespace {

constexpr double kDefaultMinimum = 32;
constexpr double kTolerance = 0.01;
// Slack for recognising on which side a neighbour stood, and for finding the
// neighbours that share a boundary with the changed rectangle.
constexpr double kSideSlack = 2;
constexpr double kMoveThreshold = 0.5;
constexpr int kBisectionSteps = 28;
constexpr double kBackOff = 1e-07;

struct GroupLimits {
    std::span<const Rect> old;
    const Rect& bounds;
    double gap;
    const std::vector<MinimumSize>& minimums;

    MinimumSize minimum(std::size_t i) const {
        return i < minimums.size() ? minimums[i] : MinimumSize{kDefaultMinimum, kDefaultMinimum};
    }

    // The pair kept the side it stood on before the change, with the full gap.
    bool pair_kept_apart(const Rect& a, const Rect& b, const Rect& r, const Rect& s) const {
        // Each line asks for the same side before and after, so a rectangle cannot jump across its
        // neighbour. With gap 10, a.right() at 100 and b.x at 109 still count as side by side,
        // since 110 <= 111, but the new positions have to hold the gap to within 0.01.
        return (a.right() + gap <= b.x + kSideSlack && r.right() + gap <= s.x + kTolerance) ||
               (b.right() + gap <= a.x + kSideSlack && s.right() + gap <= r.x + kTolerance) ||
               (a.bottom() + gap <= b.y + kSideSlack && r.bottom() + gap <= s.y + kTolerance) ||
               (b.bottom() + gap <= a.y + kSideSlack && s.bottom() + gap <= r.y + kTolerance);
    }

    bool valid(std::span<const Rect> candidate) const {
        for (std::size_t i = 0; i < candidate.size(); ++i) {
            const Rect& r = candidate[i];
            const auto [min_w, min_h] = minimum(i);
            // The negated comparisons make a NaN size fail instead of pass.
            if (!bounds.contains(r) || !(r.w >= min_w - kTolerance) || !(r.h >= min_h - kTolerance)) return false;
            for (std::size_t j = 0; j < i; ++j) {
                if (!pair_kept_apart(old[i], old[j], r, candidate[j])) return false;
            }
        }
        return true;
    }
};

bool within_slack(double a, double b) { return std::abs(a - b) <= kSideSlack; }

// r's desired rectangle when the facing edges of direct neighbours follow.
Rect carried_along(const Rect& r, const Rect& initial, const Rect& proposed, double gap) {
    double left = r.x, top = r.y, right = r.right(), bottom = r.bottom();
    // The strict comparison leaves out rectangles that meet only at a corner.
    const bool beside = std::min(r.bottom(), initial.bottom()) > std::max(r.y, initial.y);
    const bool above_or_below = std::min(r.right(), initial.right()) > std::max(r.x, initial.x);
    // With gap 10, a right edge going from 500 to 540 moves the neighbour's left edge from 510 to
    // 550. Its right edge stays, so it narrows by 40.
    if (beside && within_slack(initial.right() + gap, r.x)) left += proposed.right() - initial.right();
    if (beside && within_slack(r.right() + gap, initial.x)) right += proposed.x - initial.x;
    if (above_or_below && within_slack(initial.bottom() + gap, r.y)) top += proposed.bottom() - initial.bottom();
    if (above_or_below && within_slack(r.bottom() + gap, initial.y)) bottom += proposed.y - initial.y;
    return {left, top, right - left, bottom - top};
}

void interpolate_into(std::vector<Rect>& out, const std::vector<Rect>& from, const std::vector<Rect>& to, double t) {
    for (std::size_t i = 0; i < from.size(); ++i) out[i] = from[i].interpolate(to[i], t);
}

}  // namespace

std::vector<Rect> resize_group(const std::vector<Rect>& old, std::size_t index, const Rect& proposed,
                               const Rect& bounds, double gap, const std::vector<MinimumSize>& minimums,
                               bool together) {
    if (index >= old.size()) return old;
    const GroupLimits limits{old, bounds, gap, minimums};
    const Rect initial = old[index];

    std::vector<Rect> desired = old;
    desired[index] = proposed;
    // When width and height both change by less than half a pixel, the request counts as a move
    // and the neighbours do not follow, even with together set.
    const bool is_move = std::abs(proposed.w - initial.w) < kMoveThreshold &&
                         std::abs(proposed.h - initial.h) < kMoveThreshold;
    if (together && !is_move) {
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (i != index) desired[i] = carried_along(old[i], initial, proposed, gap);
        }
    }

    // The bisection below approaches the full change without trying it, so it is tested first; its
    // failure is also what makes hi = 1 a known invalid end.
    if (limits.valid(desired)) {
        for (Rect& r : desired) r = r.rounded();
        return desired;
    }

    // All rectangles move by the same fraction of their change; find the
    // largest fraction that stays valid.
    std::vector<Rect> candidate(old.size());
    double lo = 0, hi = 1;
    for (int step = 0; step < kBisectionSteps; ++step) {
        const double mid = (lo + hi) / 2;
        interpolate_into(candidate, old, desired, mid);
        if (limits.valid(candidate)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }

    // The small step back keeps the result off the very limit. The clamp stops a lo of 0 from
    // going negative, which would move the group the opposite way.
    interpolate_into(candidate, old, desired, std::max(0.0, lo - kBackOff));
    for (Rect& r : candidate) r = r.rounded();
    // Rounding can shift an edge by up to half a pixel and break a limit again, so the result is
    // tested once more; on failure the old list comes back unrounded.
    if (limits.valid(candidate)) return candidate;
    return old;
}

}  // namespace tessiva
