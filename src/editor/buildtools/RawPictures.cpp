// pimo-raw-pictures: decodes the window's built-in PNG pictures at build time,
// so that its start copies pixels instead of inflating PNG files.
//
//   pimo-raw-pictures OUT_DIR PICTURE.png ...
//
// writes OUT_DIR/NAME.argb for each PICTURE: its width and its height as two
// 32-bit numbers, then its rows of 32-bit premultiplied ARGB pixels, all in
// this machine's byte order (the one the editor built beside it reads them in).
// Exits 1 with a message naming the file when a picture cannot be read or a
// file cannot be written.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pimo-raw-pictures OUT_DIR PICTURE.png ...\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QImageReader reader(path, "png");
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            std::fprintf(stderr, "pimo-raw-pictures: cannot read %s: %s\n", argv[i],
                         qPrintable(reader.errorString()));
            return 1;
        }
        const QString outPath = outDir + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                                QStringLiteral(".argb");
        QFile out(outPath);
        const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width()),
                                       static_cast<std::uint32_t>(image.height())};
        bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       out.write(reinterpret_cast<const char*>(size), sizeof size) == sizeof size;
        const qint64 rowBytes = static_cast<qint64>(image.width()) * 4;
        for (int y = 0; written && y < image.height(); ++y)
            written = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes) ==
                      rowBytes;
        if (!written || !out.flush()) {
            std::fprintf(stderr, "pimo-raw-pictures: cannot write %s: %s\n", qPrintable(outPath),
                         qPrintable(out.errorString()));
            return 1;
        }
    }
    return 0;
}
