#pragma once

#include "level/ScreenStrings.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace pimo::tool {

// What `pimo-level render` draws.
struct RenderRequest {
    int Screen = 0;             // 1..20; 0 draws the map
    double Scale = 0;           // 0: 1 for a screen, 0.125 for the map's screens
    std::string Pictures;       // the folder of the item pictures
    std::set<int> WithFindings; // screens the map marks
};

struct RenderedImage {
    std::string Png; // the image file's bytes
    std::vector<std::string> MissingPictures;
};

// Thrown when this build has no renderer (built without Qt).
class RenderUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Draws one screen or the level's map into PNG bytes; the same level, request
// and pictures give the same bytes. Runs Qt on its offscreen platform, so no
// display is needed.
RenderedImage RenderLevel(const ScreenStrings& screens, const RenderRequest& request);

// Whether this build can render.
bool RenderAvailable();

} // namespace pimo::tool
