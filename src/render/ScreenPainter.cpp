/*
 * Draws one screen's panel from its pieces. Render turns the screen string into a PanelPicture and
 * hands it to Paint, which lays down black, the water bar and then the pieces in their order.
 * Walls are plain fills; other pieces use a picture cached by PictureOf, or a placeholder without
 * one. Pieces are placed in panel pixels, and the scale lives in the painter's transform.
 */
#include "ScreenPainter.h"

#include "ItemPictureFile.h"
#include "level/ItemKind.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace pimo::render {

namespace {

constexpr int kWaterBarTop = 680;
constexpr int kWaterBarHeight = 40;

// "Pic\Spider.png" -> "Spider.png"
QString FileNameOf(std::string_view pictureFile) {
    const QString path =
        QString::fromLatin1(pictureFile.data(), static_cast<qsizetype>(pictureFile.size()));
    // Without a backslash lastIndexOf gives -1, so mid(0) keeps the whole name.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace

ScreenPainter::ScreenPainter(QString pictureFolder)
    : folder_(std::move(pictureFolder)),
      waterBar_(QImage(QStringLiteral(":/render/water-bar.png"))
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

QSize ScreenPainter::PanelSize(double scale) {
    // The small subtraction keeps rounding noise from adding a pixel: 384.0000000001 gives 384,
    // while 422.4 gives 423.
    return {static_cast<int>(std::ceil(kPanelWidth * scale - 1e-9)),
            static_cast<int>(std::ceil(kPanelHeight * scale - 1e-9))};
}

// The reference points into the hash and may dangle once a later call adds another kind.
const QImage& ScreenPainter::PictureOf(int kind) {
    auto found = pictures_.find(kind);
    if (found != pictures_.end())
        return *found;
    QImage picture;
    // A kind that is unknown or has no picture stays null without being listed as missing.
    if (const ItemKindInfo* info = FindItemKind(kind); info != nullptr && HasPicture(kind)) {
        const QString name = FileNameOf(info->PictureFile);
        const QString path = QDir(folder_).filePath(name);
        if (QFileInfo(path).isFile())
            picture = ReadItemPicture(path);
        if (picture.isNull())
            missing_ << name;
        else
            picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Null pictures are stored too, so a missing file is looked for and listed once per kind.
    return *pictures_.insert(kind, picture);
}

QImage ScreenPainter::Render(std::string_view screenString, double scale) {
    QImage image(PanelSize(scale), QImage::Format_RGB32);
    if (image.isNull())
        return image; // more than the memory holds
    // Sizes are rounded up, so the last row and column may be partly outside the scaled panel and
    // need their own black.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.scale(scale, scale);
    if (scale < 1.0)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Paint(painter, PanelPictureOf(screenString));
    return image;
}

void ScreenPainter::Paint(QPainter& painter, const PanelPicture& picture) {
    painter.save();
    const QRect panel(0, 0, kPanelWidth, kPanelHeight);
    painter.setClipRect(panel, Qt::IntersectClip);
    painter.fillRect(panel, Qt::black);
    if (picture.Water) {
        // Drawn before the pieces, so a piece that reaches into the bottom 40 pixels covers the
        // bar.
        painter.drawImage(QRect(0, kWaterBarTop, kPanelWidth, kWaterBarHeight), waterBar_);
    }
    for (const PanelPiece& piece : picture.Pieces)
        PaintPiece(painter, piece);
    painter.restore();
}

void ScreenPainter::PaintPiece(QPainter& painter, const PanelPiece& piece) {
    const int w = piece.Width;
    const int h = piece.Height;
    if (w <= 0 || h <= 0)
        return;
    if (piece.What == PanelPiece::Type::Wall) {
        // As a wall control paints: a one-pixel black outline around the fill.
        painter.fillRect(piece.Left + 1, piece.Top + 1, w - 2, h - 2, QColor::fromRgb(piece.Rgb));
        // The top and bottom strips own the corners: on a 40 x 40 wall the side strips cover rows
        // 1 to 38.
        painter.fillRect(piece.Left, piece.Top, w, 1, Qt::black);
        painter.fillRect(piece.Left, piece.Top + h - 1, w, 1, Qt::black);
        painter.fillRect(piece.Left, piece.Top + 1, 1, h - 2, Qt::black);
        painter.fillRect(piece.Left + w - 1, piece.Top + 1, 1, h - 2, Qt::black);
        return;
    }
    // The conditional makes a temporary QImage that the reference keeps alive, so it does not
    // depend on the hash. Pieces that are neither wall nor picture get a null image and so the
    // placeholder.
    const QImage& image =
        piece.What == PanelPiece::Type::Picture ? PictureOf(piece.Kind) : QImage();
    if (image.isNull()) {
        PaintPlaceholder(painter, piece);
        return;
    }
    painter.save();
    painter.translate(piece.Left, piece.Top);
    painter.setClipRect(QRect(0, 0, w, h), Qt::IntersectClip);
    // Unstretched pictures are drawn at their own size and clipped; stretched
    // ones fill the control (at scale 1 without smoothing, as the window does).
    if (piece.Stretch)
        painter.drawImage(QRect(0, 0, w, h), image);
    else
        painter.drawImage(QPoint(0, 0), image);
    painter.restore();
}

void ScreenPainter::PaintPlaceholder(QPainter& painter, const PanelPiece& piece) {
    // As the window's image control draws a missing picture: a magenta frame
    // with a diagonal and the kind letter in the middle.
    const QRect rect(0, 0, piece.Width, piece.Height);
    painter.save();
    painter.translate(piece.Left, piece.Top);
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(QPen(QColor(255, 0, 255), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by one so that the two pixel pen stays whole inside the clip.
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
    painter.drawLine(rect.topLeft(), rect.bottomRight());
    QFont font = placeholderFont_;
    // Half the shorter side within 10 to 40: a 40 x 60 piece gets a 20 pixel letter.
    font.setPixelSize(qBound(10, qMin(rect.width(), rect.height()) / 2, 40));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Kind 1 gives 97, the letter a, and kind 26 gives z; the mask keeps the code within one byte.
    const QChar letter(static_cast<char16_t>((piece.Kind + 96) & 0xFF));
    painter.drawText(rect, Qt::AlignCenter, QString(letter));
    painter.restore();
}

} // namespace pimo::render
