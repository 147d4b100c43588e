#include "ItemPictureFile.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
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

// A PNG file is a signature and a sequence of chunks that ends with IEND. A
// file cut short fails that walk, which reads only the chunk headers; the
// decoder is not given it, since libpng would print its own error for it.
bool IsCutShortPng(const QString& path) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(8) != signature)
        return false; // not a PNG: the decoder decides
    const qint64 size = file.size();
    qint64 at = 8;
    for (;;) {
        if (!file.seek(at))
            return true;
        const QByteArray head = file.read(8);
        if (head.size() != 8)
            return true;
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        at += 12 + static_cast<qint64>(length);
        if (length > 0x7FFFFFFFu || at > size)
            return true;
        if (head.mid(4) == "IEND")
            return false;
    }
}

bool TooLarge(QSize size) {
    return size.width() > kMaxItemPictureSide || size.height() > kMaxItemPictureSide;
}

} // namespace

QImage ReadItemPicture(const QString& path) {
    const QuietDecoder quiet;
    if (IsCutShortPng(path))
        return {};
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
