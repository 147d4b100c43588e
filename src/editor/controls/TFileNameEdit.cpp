#include "TFileNameEdit.h"

#include "DialogService.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace pimo::ui {

TFileNameEdit::TFileNameEdit(QWidget* parent, int buttonWidth)
    : QWidget(parent), edit_(new QLineEdit(this)), browse_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(browse_);
    browse_->setText(QStringLiteral("..."));
    browse_->setFixedWidth(buttonWidth);
    browse_->setToolTip(tr("Choose a level file"));
    connect(browse_, &QToolButton::clicked, this, [this] {
        const QString chosen = Dialogs().BrowseFile(window(), edit_->text());
        if (!chosen.isEmpty())
            edit_->setText(chosen);
    });
    edit_->installEventFilter(this);
}

bool TFileNameEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || event->type() != QEvent::FocusIn)
        return QWidget::eventFilter(watched, event);
    // The focus back from a popup of the field's own (the recent files'
    // completer while typing, the context menu) continues the same edit.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
        return false;
    // The field's undo joins edits until the cursor moves; a move to another
    // place and back ends the step, leaving the text, the cursor and the
    // selection as they were. An empty field ends it by clearing nothing.
    if (edit_->text().isEmpty()) {
        edit_->clear();
        return false;
    }
    const int cursor = edit_->cursorPosition();
    const int start = edit_->selectionStart();
    const int length = static_cast<int>(edit_->selectedText().size());
    edit_->setCursorPosition(cursor == 0 ? 1 : cursor - 1);
    if (length > 0)
        edit_->setSelection(cursor == start ? start + length : start,
                            cursor == start ? -length : length);
    else
        edit_->setCursorPosition(cursor);
    return false;
}

QString TFileNameEdit::Text() const {
    return edit_->text();
}

void TFileNameEdit::SetText(const QString& text) {
    edit_->setText(text);
}

} // namespace pimo::ui
