#pragma once
// The active-window highlight on the desktop: eight layered surfaces titled
// "Tessiva focus" (click-through, never activated, topmost once shown) kept
// in step with the foreground window. UI thread only.

#include <windows.h>

#include <vector>

#include "shell/highlight/highlight_surfaces.h"
#include "shell/ports/service_ports.h"
#include "win/desktop/layered_surface.h"

namespace tessiva {

class LayeredOverlaySurface;

class Highlight final : public HighlightPort {
public:
    // Creates the eight windows; an OsError from any of them propagates.
    // push: replaces UpdateLayeredWindow (tests and figures count the calls).
    explicit Highlight(LayeredPush push = {});

    void show(const Rect& bounds, const HighlightStyle& style, double scale) override;
    void hide() override;
    void close() override;

    // The eight windows in piece order: top, bottom, left, right, then the
    // corners top left, top right, bottom left, bottom right.
    std::vector<HWND> windows() const;
    const HighlightSurfaces& surfaces() const { return surfaces_; }

private:
    std::vector<LayeredOverlaySurface*> made_;  // owned by surfaces_
    HighlightSurfaces surfaces_;
};

}  // namespace tessiva
