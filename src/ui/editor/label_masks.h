#pragma once
// The zone numbers as coverage pictures: text drawn with GDI in one font,
// kept per text for as long as the editor is open.

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "imaging/raster/raster.h"

namespace tessiva {

class LabelMasks {
public:
    explicit LabelMasks(HFONT font) : font_(font) {}
    std::shared_ptr<const Mask> get(const std::string& text);

private:
    HFONT font_;
    std::map<std::string, std::shared_ptr<const Mask>> masks_;
};

}  // namespace tessiva
