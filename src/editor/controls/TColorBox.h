#pragma once

#include "TComboBox.h"

#include <QColor>

namespace pimo::ui {

// A list of colours, each shown as a swatch and its text, in rows of 20
// pixels. The entries come from OnGetColors, called once by Populate().
class TColorBox : public TComboBox {
    Q_OBJECT
  public:
    explicit TColorBox(QWidget* parent);

    std::function<void(TColorBox*)> OnGetColors;

    void Populate();
    void AddColor(const QString& text, const QColor& color);
    // The colour of the selected entry; black without a selection.
    QColor Selected() const;
};

} // namespace pimo::ui
