#include "TFileNameEdit.h"

#include "DialogService.h"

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
}

QString TFileNameEdit::Text() const {
    return edit_->text();
}

void TFileNameEdit::SetText(const QString& text) {
    edit_->setText(text);
}

} // namespace pimo::ui
