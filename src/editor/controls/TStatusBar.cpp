#include "TStatusBar.h"

#include <QLabel>

namespace pimo::ui {

TStatusBar::TStatusBar(QWidget* parent, const std::vector<std::pair<QString, int>>& panels)
    : QWidget(parent) {
    int left = 0;
    for (const auto& [text, width] : panels) {
        auto* label = new QLabel(text, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(4);
        label->setGeometry(left, 2, width, 32);
        panels_.push_back(label);
        left += width + 2;
    }
}

int TStatusBar::AddPanel(const QString& text, int left, int width) {
    auto* label = new QLabel(text, this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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
    panels_.at(static_cast<std::size_t>(panel))->setText(text);
}

QString TStatusBar::PanelHint(int panel) const {
    return panels_.at(static_cast<std::size_t>(panel))->toolTip();
}

void TStatusBar::SetPanelHint(int panel, const QString& hint) {
    panels_.at(static_cast<std::size_t>(panel))->setToolTip(hint);
}

} // namespace pimo::ui
