#pragma once

#include <QImage>
#include <QString>

namespace pimo::render {

// The largest item picture read, on either side: far above any item's own
// picture (the largest is 160 x 80 pixels), low enough that twenty names
// linked to one huge file cost little memory.
inline constexpr int kMaxItemPictureSide = 1024;

// An item picture file as an image: null when it is missing, unreadable,
// damaged or larger than kMaxItemPictureSide on a side, which callers report
// once, with their other missing pictures. The image decoder's own notices
// about a damaged file are not printed, and a PNG file cut short is not
// decoded at all.
QImage ReadItemPicture(const QString& path);

} // namespace pimo::render
