#include "TScrollFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

namespace pimo::ui {

TScrollFrame::TScrollFrame(QWidget* content) {
    setWindowTitle(content->windowTitle());
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(content);
    // One wheel step moves as far as in other scrolled windows.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    for (QWidget* child : content->findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(child) != nullptr || qobject_cast<QTabBar*>(child) != nullptr)
            child->installEventFilter(this);
}

TScrollFrame::~TScrollFrame() {
    QWidget* content = takeWidget();
    if (content != nullptr)
        content->setParent(nullptr);
}

void TScrollFrame::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier) || delta.y() == 0;
    QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
    const int eighths = delta.y() != 0 ? delta.y() : delta.x();
    // 120 is one notch of a wheel.
    const int pixels = eighths * QApplication::wheelScrollLines() * bar->singleStep() / 120;
    bar->setValue(bar->value() - pixels);
    event->accept();
}

bool TScrollFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void TScrollFrame::closeEvent(QCloseEvent* event) {
    if (widget() != nullptr && !widget()->close())
        event->ignore();
    else
        event->accept();
}

} // namespace pimo::ui
