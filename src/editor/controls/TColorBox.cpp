#include "TColorBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace pimo::ui {

namespace {
constexpr int kItemHeight = 20;

QIcon Swatch(const QColor& color) {
    QPixmap pixmap(28, 14);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}
} // namespace

TColorBox::TColorBox(QWidget* parent) : TComboBox(parent) {
    setIconSize(QSize(28, 14));
    view()->setStyleSheet(
        QStringLiteral("QAbstractItemView::item { height: %1px; }").arg(kItemHeight));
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
