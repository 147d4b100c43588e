#include "TTabControl.h"

#include "HandlerGuard.h"

#include <QTabBar>

namespace pimo::ui {

TTabControl::TTabControl(QWidget* parent, const QStringList& tabs, int tabWidth)
    : QWidget(parent), tabs_(new QTabBar(this)) {
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(false);
    tabs_->setDrawBase(true);
    // The style sheet's size is the whole tab: each tab is tabWidth wide and
    // fills the bar down to the page below it.
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; height: %2px; }")
                             .arg(tabWidth)
                             .arg(kTabBarHeight));
    for (const QString& tab : tabs)
        tabs_->addTab(tab);
    tabs_->setCurrentIndex(0);
    tabs_->setGeometry(0, 0, tabs.size() * tabWidth + 8, kTabBarHeight);
    // Connected after the tabs exist: adding the first tab selects it.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int) {
        if (OnChange)
            RunGuarded(OnChange);
    });
}

int TTabControl::TabIndex() const {
    return tabs_->currentIndex();
}

void TTabControl::SetTabIndex(int index) {
    if (index < 0 || index >= tabs_->count() || index == tabs_->currentIndex())
        return;
    tabs_->setCurrentIndex(index);
}

int TTabControl::TabCount() const {
    return tabs_->count();
}

} // namespace pimo::ui
