#pragma once

#include <QWidget>

#include <vector>

class QLabel;

namespace pimo::ui {

// A bar of text panels along the bottom edge, each of a fixed width.
class TStatusBar : public QWidget {
    Q_OBJECT
  public:
    TStatusBar(QWidget* parent, const std::vector<std::pair<QString, int>>& panels);

    // A panel of its own at `left`, after the others: its number.
    int AddPanel(const QString& text, int left, int width);

    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);
    // The tooltip of a panel; empty for none.
    QString PanelHint(int panel) const;
    void SetPanelHint(int panel, const QString& hint);

  private:
    static void FrameWhileText(QLabel* label);

    std::vector<QLabel*> panels_;
    std::size_t designed_ = 0; // the panels given to the constructor
};

} // namespace pimo::ui
