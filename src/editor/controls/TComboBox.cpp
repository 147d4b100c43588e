#include "TComboBox.h"

#include "HandlerGuard.h"

#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>

namespace pimo::ui {

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnChange)
            RunGuarded([this] { OnChange(this); });
    });
}

void TComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= count())
        return;
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

void TComboBox::UserSelect(int index) {
    if (index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    emit activated(index);
}

void TComboBox::mousePressEvent(QMouseEvent* event) {
    const TMouseButton button = MouseButtonOf(event->button());
    const QPoint p = event->position().toPoint();
    QPointer<TComboBox> self(this);
    if (OnMouseDown)
        RunGuarded([&] { OnMouseDown(this, button, p.x(), p.y()); });
    if (!self)
        return;
    if (button == mbLeft)
        QComboBox::mousePressEvent(event);
    else
        event->accept();
}

} // namespace pimo::ui
