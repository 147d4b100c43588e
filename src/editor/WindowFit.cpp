#include "WindowFit.h"

#include "uMain.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace pimo::ui {

QScreen* ScreenOfWindow(const QWidget& window) {
    if (QScreen* screen = QGuiApplication::screenAt(window.pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

bool FitsInto(QSize designed, QSize available) {
    return available.width() >= designed.width() && available.height() >= designed.height();
}

QPoint PlaceInto(const QRect& designed, const QRect& available) {
    const QRect shown = designed.intersected(available);
    const qint64 shownArea = qint64(shown.width()) * shown.height();
    const qint64 area = qint64(designed.width()) * designed.height();
    if (4 * shownArea >= 3 * area)
        return designed.topLeft();
    const int left = std::clamp(designed.left(), available.left(),
                                available.left() + available.width() - designed.width());
    const int top = std::clamp(designed.top(), available.top(),
                               available.top() + available.height() - designed.height());
    return {left, top};
}

std::unique_ptr<TScrollFrame> ShowOnScreen(TPimoEditor& form) {
    QScreen* screen = ScreenOfWindow(form);
    if (screen == nullptr) {
        form.show();
        return nullptr;
    }
    const QRect available = screen->availableGeometry();
    if (FitsInto(form.size(), available.size())) {
        form.move(PlaceInto(form.geometry(), available));
        form.show();
        return nullptr;
    }
    auto frame = std::make_unique<TScrollFrame>(&form);
    frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
    return frame;
}

} // namespace pimo::ui
