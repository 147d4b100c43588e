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

// The largest image render makes: far above any real map (the 20 screens
// of a level side by side at scale 0.5 are 12,800 pixels wide), low enough
// that the image fits in memory.
inline constexpr int kMaxImageSide = 16384;
inline constexpr long long kMaxImagePixels = 100'000'000;

// Why an image could not be made, worded for the line after the output's name.
class RenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Draws one screen or the level's map into PNG bytes; the same level, request
// and pictures give the same bytes. Runs Qt on its offscreen platform, so no
// display is needed. Built only where Qt is found, into the helper program
// pimo-level-render, so that pimo-level itself loads no Qt.
RenderedImage RenderLevel(const ScreenStrings& screens, const RenderRequest& request);

// The renderer RunTool's render command uses; without one (the default),
// render says it is not available in this build.
using LevelRenderer = RenderedImage (*)(const ScreenStrings&, const RenderRequest&);
void SetLevelRenderer(LevelRenderer renderer);
// Where the helper that renders was looked for and why it cannot run; render
// then says so instead of "not available in this build".
void SetRendererMissing(std::string why);

} // namespace pimo::tool
