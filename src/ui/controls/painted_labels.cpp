/*
 * Holds pointers to labels it does not own, paints them in the order added, and tells those still
 * listed when the host goes away.
 */
#include "ui/controls/painted_labels.h"

#include <algorithm>

#include "ui/controls/label.h"

namespace tessiva {

PaintedLabels::~PaintedLabels() {
    for (Label* label : labels_) label->host_gone();
}

void PaintedLabels::remove(const Label& label) {
    labels_.erase(std::remove(labels_.begin(), labels_.end(), &label), labels_.end());
}

void PaintedLabels::paint(HDC dc) const {
    for (const Label* label : labels_) label->paint_on_host(dc);
}

}  // namespace tessiva
