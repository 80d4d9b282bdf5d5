#pragma once
// Labels drawn by the window they sit on instead of one child window each:
// a child window costs its creation, placement and paint in requests to the
// window system, and a page has dozens of labels. A container that paints
// its labels owns a PaintedLabels and draws it over its background.

#include <windows.h>

#include <vector>

namespace tessiva {

class Label;

class PaintedLabels {
public:
    PaintedLabels() = default;
    PaintedLabels(const PaintedLabels&) = delete;
    PaintedLabels& operator=(const PaintedLabels&) = delete;
    // Labels that outlive their host stop painting.
    ~PaintedLabels();

    void add(Label& label) { labels_.push_back(&label); }
    void remove(const Label& label);
    // Draws every label into dc, in the host's client coordinates.
    void paint(HDC dc) const;
    const std::vector<Label*>& labels() const { return labels_; }

private:
    std::vector<Label*> labels_;
};

// Implemented by the containers whose labels are painted (panels, cards).
class LabelHost {
public:
    virtual PaintedLabels& painted_labels() = 0;

protected:
    ~LabelHost() = default;
};

}  // namespace tessiva
