#include "TColorBox.h"

#include <QPainter>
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
    QPixmap pixmap(kSwatchWidth + kSwatchGap, kSwatchHeight);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRect swatch(0, 0, kSwatchWidth, kSwatchHeight);
    painter.fillRect(swatch, color);
    painter.setPen(Qt::black);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.end();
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
