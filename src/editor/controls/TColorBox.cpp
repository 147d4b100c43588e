#include "TColorBox.h"

#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>

namespace pimo::ui {

namespace {
constexpr int kItemHeight = 20;
constexpr int kSwatchWidth = 28;
constexpr int kSwatchHeight = 14;
// Clear space right of the swatch, so that no text touches it: the two-digit
// entries have no leading blanks.
constexpr int kSwatchGap = 6;

QIcon Swatch(const QColor& color) {
    // Set pixel by pixel: a painter for each of the window's 48 swatches
    // costs its start more than the rest of its drop-down lists.
    QImage image(kSwatchWidth + kSwatchGap, kSwatchHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRgb inside = qPremultiply(color.rgba());
    const QRgb frame = qRgb(0, 0, 0);
    for (int y = 0; y < kSwatchHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const bool edgeLine = y == 0 || y == kSwatchHeight - 1;
        for (int x = 0; x < kSwatchWidth; ++x)
            line[x] = edgeLine || x == 0 || x == kSwatchWidth - 1 ? frame : inside;
    }
    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // The highlighted entry shows its true colour, not one tinted by the style.
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}
} // namespace

TColorBox::TColorBox(QWidget* parent) : TComboBox(parent) {
    setIconSize(QSize(kSwatchWidth + kSwatchGap, kSwatchHeight));
    SetItemHeight(kItemHeight);
}

void TColorBox::Populate() {
    clear();
    if (OnGetColors)
        OnGetColors(this);
    SetItemIndex(-1);
}

void TColorBox::AddColor(const QString& text, const QColor& color) {
    const QSignalBlocker blocker(this);
    addItem(Swatch(color), text, color);
}

QColor TColorBox::Selected() const {
    if (currentIndex() < 0)
        return Qt::black;
    return currentData().value<QColor>();
}

} // namespace pimo::ui
