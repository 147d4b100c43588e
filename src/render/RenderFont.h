#pragma once

#include <QFont>

namespace pimo::render {

// The font of the numbers and the legend on a map: DejaVu Sans, read from its
// file so that a map comes out the same on every machine that has it. Falls
// back to the application's font when the file cannot be read.
QFont MapFont(int pixelSize, bool bold = false);

// Whether MapFont found its font file.
bool MapFontLoaded();

} // namespace pimo::render
