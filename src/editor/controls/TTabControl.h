#pragma once

#include <QWidget>

#include <functional>

class QTabBar;

namespace pimo::ui {

// A row of tabs over a page. Setting TabIndex from code runs OnChange within
// the assignment when the index changes, exactly as a click on a tab does;
// the same index, or one outside the tabs, changes nothing.
class TTabControl : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTabBarHeight = 32;

    TTabControl(QWidget* parent, const QStringList& tabs, int tabWidth);

    int TabIndex() const;
    void SetTabIndex(int index);
    // Shows the tab of `index` selected without running OnChange: for a
    // change the window has made already.
    void ShowTabIndex(int index);
    int TabCount() const;
    QTabBar* TabBar() const { return tabs_; }

    std::function<void()> OnChange;

  private:
    QTabBar* tabs_;
};

} // namespace pimo::ui
