/*
 * Draws one screen or the whole map of a level with Qt and returns it as PNG bytes. RenderLevel
 * first makes sure an application object exists, then works out the image size from the scale,
 * refuses it before painting if it is above the limits, paints, checks for a null image and
 * encodes. One painter draws the screens in both cases, so the pictures it missed are gathered
 * once at the end. Failures leave as RenderError.
 */
#include "LevelRender.h"

#include "render/MapGeometry.h"
#include "render/MapPainter.h"
#include "render/RenderFont.h"
#include "render/ScreenPainter.h"

#include "level/MapLayout.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>

namespace pimo::tool {

namespace {

constexpr double kMapScreenScale = 0.125;

// Qt's own notices (a missing runtime folder and the like) are no messages
// of this tool: its errors are one line each.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Qt ends the program after a fatal message, so that text is the one kind still let through.
    if (type == QtFatalMsg)
        std::fputs(message.toLocal8Bit().constData(), stderr);
}

// Qt's font and image code needs an application object; the tool makes one
// on the offscreen platform, for as long as it draws.
std::unique_ptr<QGuiApplication> GuiApplication() {
    // Qt allows one application object at a time, so an existing one is used; the null result
    // leaves it with its owner.
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    // The handler and the variables must be in place before the constructor below runs, as Qt
    // reads them while starting. The fixed DPI and the disabled scaling keep text sizes
    // independent of the machine's display settings.
    qInstallMessageHandler(QuietQt);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    // QGuiApplication keeps references to argc and argv, so they must outlive it; hence static.
    static int argc = 1;
    static char name[] = "pimo-level";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool WithinLimits(QSize size) {
    // Both limits are needed: 16384 x 16384 passes the side test but has 268,435,456 pixels, above
    // the 100,000,000 allowed.
    return size.width() <= kMaxImageSide && size.height() <= kMaxImageSide &&
           static_cast<long long>(size.width()) * size.height() <= kMaxImagePixels;
}

std::string Scale(double scale) {
    std::ostringstream text;
    text << scale;
    return text.str();
}

// Refuses, before drawing, an image above the limits, naming its size and
// the largest scale (in hundredths) at which it fits.
void CheckSize(QSize size, double scale, const char* what,
               const std::function<QSize(double)>& sizeAt) {
    if (WithinLimits(size))
        return;
    std::string fits = "none fits";
    // Tries scales downwards, so the first that fits is the largest. A scale of 1.239 starts at
    // 1.23; one below 0.01 starts at 0, skips the loop and keeps "none fits".
    for (int hundredths = static_cast<int>(std::floor(scale * 100)); hundredths >= 1;
         --hundredths) {
        if (WithinLimits(sizeAt(hundredths / 100.0))) {
            fits = "--scale " + Scale(hundredths / 100.0) + " is the largest that fits";
            break;
        }
    }
    throw RenderError(std::string(what) + " at scale " + Scale(scale) + " would be " +
                      std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                      " pixels, more than " + std::to_string(kMaxImageSide) + " on a side or " +
                      std::to_string(kMaxImagePixels / 1'000'000) + " megapixels; " + fits);
}

// A null image is one the memory could not hold.
void CheckMade(const QImage& image, QSize size) {
    if (image.isNull())
        throw RenderError("cannot make the image: not enough memory for " +
                          std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                          " pixels");
}

std::string PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw RenderError("cannot encode the image: " + writer.errorString().toStdString());
    return bytes.toStdString();
}

} // namespace

RenderedImage RenderLevel(const ScreenStrings& screens, const RenderRequest& request) {
    // Declared first so that it is destroyed last, after the painter and the images that need it.
    const std::unique_ptr<QGuiApplication> app = GuiApplication();
    render::ScreenPainter painter(QString::fromStdString(request.Pictures));
    painter.SetPlaceholderFont(render::MapFont(12, true));
    QImage image;
    if (request.Screen > 0) {
        const double scale = request.Scale > 0 ? request.Scale : 1.0;
        const QSize size = render::ScreenPainter::PanelSize(scale);
        CheckSize(size, scale, "the screen", render::ScreenPainter::PanelSize);
        image = painter.Render(screens[request.Screen], scale);
        CheckMade(image, size);
    } else {
        const MapLayout layout = MapLayout::Of(screens);
        const double scale = request.Scale > 0 ? request.Scale : kMapScreenScale;
        const render::MapGeometry geometry(layout, scale);
        CheckSize(geometry.Size(), scale, "the map",
                  [&](double smaller) { return render::MapGeometry(layout, smaller).Size(); });
        render::MapMarks marks;
        marks.WithFindings = request.WithFindings;
        // Taken from the geometry rather than the request, so that the check in the callback names
        // the size each screen is really drawn at.
        const QSize screenSize = render::ScreenPainter::PanelSize(geometry.ScreenScale());
        image = render::MapPainter::Render(layout, geometry, marks, [&](int screen) {
            QImage picture = painter.Render(screens[screen], geometry.ScreenScale());
            CheckMade(picture, screenSize);
            return picture;
        });
        CheckMade(image, geometry.Size());
    }
    RenderedImage rendered;
    rendered.Png = PngBytes(image);
    for (const QString& name : painter.MissingPictures())
        rendered.MissingPictures.push_back(name.toStdString());
    return rendered;
}

} // namespace pimo::tool
