#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace pimo::ui {

// A file-name field with a browse button that opens a file dialog.
class TFileNameEdit : public QWidget {
    Q_OBJECT
  public:
    TFileNameEdit(QWidget* parent, int buttonWidth);

    QString Text() const;
    void SetText(const QString& text);
    QLineEdit* Edit() const { return edit_; }
    QToolButton* BrowseButton() const { return browse_; }

  private:
    QLineEdit* edit_;
    QToolButton* browse_;
};

} // namespace pimo::ui
