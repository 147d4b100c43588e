#pragma once

#include "Mouse.h"

#include <QComboBox>

#include <functional>

namespace pimo::ui {

// A drop-down list. A selection set from code runs no handler; -1 clears it and
// a value below -1 or past the last entry is ignored. A pick by the user runs
// OnChange. Every mouse press runs OnMouseDown first; only a left press opens
// the list. Every row of the open list is ItemHeight pixels high: 25 unless
// set otherwise, the rows of the window's neighbour selectors.
class TComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TComboBox(QWidget* parent);

    int Tag = 0;
    std::function<void(TComboBox*)> OnChange;
    std::function<void(TComboBox*, TMouseButton, int, int)> OnMouseDown;

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }

    // As a pick by the user: selects the entry and runs OnChange.
    void UserSelect(int index);

    void showPopup() override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // The open list is made when it first opens: made with every box, the
    // lists cost the window's start a sixth of its building.
    void LayOutRows();

    int itemHeight_ = 0;
    bool listMade_ = false;
};

} // namespace pimo::ui
