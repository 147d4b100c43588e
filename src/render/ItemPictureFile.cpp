#include "ItemPictureFile.h"

#include <QImageReader>
#include <QtGlobal>

namespace pimo::render {

namespace {

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

// Holds back Qt's messages while a picture file is decoded.
class QuietDecoder {
  public:
    QuietDecoder() : previous_(qInstallMessageHandler(Silent)) {}
    ~QuietDecoder() { qInstallMessageHandler(previous_); }
    QuietDecoder(const QuietDecoder&) = delete;
    QuietDecoder& operator=(const QuietDecoder&) = delete;

  private:
    QtMessageHandler previous_;
};

bool TooLarge(QSize size) {
    return size.width() > kMaxItemPictureSide || size.height() > kMaxItemPictureSide;
}

} // namespace

QImage ReadItemPicture(const QString& path) {
    const QuietDecoder quiet;
    QImageReader reader(path);
    // The size in the file's header, before anything is decoded; a format
    // that does not tell it is checked once decoded.
    if (const QSize size = reader.size(); size.isValid() && TooLarge(size))
        return {};
    QImage image = reader.read();
    if (TooLarge(image.size()))
        return {};
    return image;
}

} // namespace pimo::render
