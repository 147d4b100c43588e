/*
 * Takes the renderer's place in a build without Qt and refuses every request.
 */
#include "LevelRender.h"

namespace pimo::tool {

bool RenderAvailable() {
    return false;
}

RenderedImage RenderLevel(const ScreenStrings&, const RenderRequest&) {
    throw RenderUnavailable("render is not available in this build (built without Qt)");
}

} // namespace pimo::tool
