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

} // namespace

QImage ReadItemPicture(const QString& path) {
    const QuietDecoder quiet;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxItemPictureSide ||
        size.height() > kMaxItemPictureSide)
        return {};
    return reader.read();
}

} // namespace pimo::render
