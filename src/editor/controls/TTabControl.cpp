#include "TTabControl.h"

#include "HandlerGuard.h"

#include <QSignalBlocker>
#include <QTabBar>

namespace pimo::ui {

namespace {

// Tabs of one fixed size. (A style sheet would give the same look, but makes
// every repaint of the bar several times slower.)
class FixedTabBar : public QTabBar {
  public:
    FixedTabBar(QWidget* parent, QSize tabSize) : QTabBar(parent), tabSize_(tabSize) {}

  protected:
    QSize tabSizeHint(int) const override { return tabSize_; }
    QSize minimumTabSizeHint(int) const override { return tabSize_; }

  private:
    QSize tabSize_;
};

} // namespace

TTabControl::TTabControl(QWidget* parent, const QStringList& tabs, int tabWidth)
    : QWidget(parent), tabs_(new FixedTabBar(this, QSize(tabWidth, kTabBarHeight))) {
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(false);
    tabs_->setDrawBase(true);
    for (const QString& tab : tabs)
        tabs_->addTab(tab);
    tabs_->setCurrentIndex(0);
    tabs_->setGeometry(0, 0, static_cast<int>(tabs.size()) * tabWidth + 8, kTabBarHeight);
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

void TTabControl::ShowTabIndex(int index) {
    if (index < 0 || index >= tabs_->count() || index == tabs_->currentIndex())
        return;
    const QSignalBlocker quiet(tabs_);
    tabs_->setCurrentIndex(index);
}

int TTabControl::TabCount() const {
    return tabs_->count();
}

} // namespace pimo::ui
