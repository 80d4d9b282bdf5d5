#include "win/desktop/highlight.h"

#include "imaging/pictures/highlight_layout.h"
#include "win/input/gesture_ports.h"

namespace tessiva {

Highlight::Highlight(LayeredPush push)
    : surfaces_([this, push](const std::string& title) -> std::unique_ptr<OverlaySurfacePort> {
          auto surface = std::make_unique<LayeredOverlaySurface>(title, push);
          // made_ is declared before surfaces_, so it already exists when the factory runs during
          // construction.
          made_.push_back(surface.get());
          return surface;
      }) {}

void Highlight::show(const Rect& bounds, const HighlightStyle& style, double scale) {
    surfaces_.show(bounds, style, scale);
}

void Highlight::hide() { surfaces_.hide(); }

void Highlight::close() { surfaces_.close(); }

std::vector<HWND> Highlight::windows() const {
    std::vector<HWND> out;
    for (LayeredOverlaySurface* s : made_) out.push_back(s->surface().hwnd());
    return out;
}

}  // namespace tessiva
