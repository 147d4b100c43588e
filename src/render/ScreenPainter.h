#pragma once

#include "level/PanelPicture.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

#include <string_view>

class QPainter;

namespace pimo::render {

// Draws a screen as the window's screen panel shows it: the black panel, the
// walls in their row colours, the items with their pictures (or the
// placeholder the window draws where a picture is missing) and the water bar.
// The grey previews of the neighbours' wall rows are not drawn.
class ScreenPainter {
  public:
    static constexpr int kPanelWidth = 1280;
    static constexpr int kPanelHeight = 720;

    // pictureFolder holds the item pictures under their file names ("Spider.png").
    explicit ScreenPainter(QString pictureFolder);

    // The font of the placeholder letters; the application's font by default.
    void SetPlaceholderFont(const QFont& font) { placeholderFont_ = font; }

    // Paints the panel of a screen into the rectangle (0, 0, 1280, 720) of the
    // painter's current coordinates, clipped to it.
    void Paint(QPainter& painter, const PanelPicture& picture);

    // The panel at a scale: an image of 1280 x 720 pixels times `scale`, rounded up.
    QImage Render(std::string_view screenString, double scale = 1.0);

    // The picture of a kind from the folder, null when missing or unreadable.
    // Read once per painter.
    const QImage& PictureOf(int kind);
    // The file names of the pictures that were missing, in the order met.
    const QStringList& MissingPictures() const { return missing_; }

    static QSize PanelSize(double scale);

  private:
    void PaintPiece(QPainter& painter, const PanelPiece& piece);
    void PaintPlaceholder(QPainter& painter, const PanelPiece& piece);

    QString folder_;
    QFont placeholderFont_;
    QHash<int, QImage> pictures_;
    QImage waterBar_;
    QStringList missing_;
};

} // namespace pimo::render
