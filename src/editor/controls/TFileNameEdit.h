#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace pimo::ui {

// A file-name field with a browse button that opens a file dialog. Each
// time the field takes the focus, the edits that follow are a step of their
// own for its undo (Ctrl+Z), apart from those made before it last lost it.
class TFileNameEdit : public QWidget {
    Q_OBJECT
  public:
    TFileNameEdit(QWidget* parent, int buttonWidth);

    QString Text() const;
    void SetText(const QString& text);
    QLineEdit* Edit() const { return edit_; }
    QToolButton* BrowseButton() const { return browse_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* edit_;
    QToolButton* browse_;
};

} // namespace pimo::ui
