#include "TStatusBar.h"

#include <QLabel>

namespace pimo::ui {

TStatusBar::TStatusBar(QWidget* parent, const std::vector<std::pair<QString, int>>& panels)
    : QWidget(parent) {
    // Opaque in the status bar's own colours, also where it is pinned over
    // the black panel of a scrolled window.
    setAutoFillBackground(true);
    int left = 0;
    for (const auto& [text, width] : panels) {
        auto* label = new QLabel(text, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(4);
        label->setGeometry(left, 2, width, 32);
        panels_.push_back(label);
        left += width + 2;
    }
    designed_ = panels_.size();
}

int TStatusBar::AddPanel(const QString& text, int left, int width) {
    auto* label = new QLabel(text, this);
    FrameWhileText(label);
    label->setIndent(4);
    label->setGeometry(left, 2, width, 32);
    label->show();
    panels_.push_back(label);
    return static_cast<int>(panels_.size()) - 1;
}

QString TStatusBar::PanelText(int panel) const {
    return panels_.at(static_cast<std::size_t>(panel))->text();
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
    QLabel* label = panels_.at(static_cast<std::size_t>(panel));
    label->setText(text);
    if (static_cast<std::size_t>(panel) >= designed_)
        FrameWhileText(label);
}

// An added panel is framed only while it says something, so the bar looks as
// designed while it is empty.
void TStatusBar::FrameWhileText(QLabel* label) {
    label->setFrameStyle(label->text().isEmpty() ? QFrame::NoFrame
                                                 : QFrame::Panel | QFrame::Sunken);
}

QString TStatusBar::PanelHint(int panel) const {
    return panels_.at(static_cast<std::size_t>(panel))->toolTip();
}

void TStatusBar::SetPanelHint(int panel, const QString& hint) {
    panels_.at(static_cast<std::size_t>(panel))->setToolTip(hint);
}

} // namespace pimo::ui
