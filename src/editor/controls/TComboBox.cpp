#include "TComboBox.h"

#include "HandlerGuard.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace pimo::ui {

namespace {

constexpr int kDefaultItemHeight = 25;

// Draws the rows of the open list as a plain list does, at the combo box's
// ItemHeight. The style's own menu-like rows ignore any height asked for.
class FixedHeightRows : public QStyledItemDelegate {
  public:
    explicit FixedHeightRows(TComboBox* box) : QStyledItemDelegate(box), box_(box) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(box_->ItemHeight());
        return size;
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // One highlight over the whole row, picture and text alike, with no
        // focus frame cutting between them: the highlight already shows it.
        option->showDecorationSelected = true;
        option->state &= ~QStyle::State_HasFocus;
    }

  private:
    const TComboBox* box_;
};

} // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setContextMenuPolicy(Qt::PreventContextMenu);
    SetItemHeight(kDefaultItemHeight);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnChange)
            RunGuarded([this] { OnChange(this); });
    });
}

void TComboBox::SetItemHeight(int height) {
    itemHeight_ = height;
    if (listMade_)
        LayOutRows();
}

void TComboBox::LayOutRows() {
    listMade_ = true;
    if (dynamic_cast<FixedHeightRows*>(itemDelegate()) == nullptr)
        setItemDelegate(new FixedHeightRows(this));
    view()->doItemsLayout();
}

void TComboBox::showPopup() {
    if (!listMade_)
        LayOutRows();
    QComboBox::showPopup();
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
