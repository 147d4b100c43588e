#include "LevelRender.h"

#include "render/MapGeometry.h"
#include "render/MapPainter.h"
#include "render/RenderFont.h"
#include "render/ScreenPainter.h"

#include "level/MapLayout.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <memory>

namespace pimo::tool {

namespace {

constexpr double kMapScreenScale = 0.125;

// Qt's own notices (a missing runtime folder and the like) are no messages
// of this tool: its errors are one line each.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        std::fputs(message.toLocal8Bit().constData(), stderr);
}

// Qt's font and image code needs an application object; the tool makes one
// on the offscreen platform, for as long as it draws.
std::unique_ptr<QGuiApplication> GuiApplication() {
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    qInstallMessageHandler(QuietQt);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    static int argc = 1;
    static char name[] = "pimo-level";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::string PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw std::runtime_error("cannot encode the image: " + writer.errorString().toStdString());
    return bytes.toStdString();
}

} // namespace

RenderedImage RenderLevel(const ScreenStrings& screens, const RenderRequest& request) {
    const std::unique_ptr<QGuiApplication> app = GuiApplication();
    render::ScreenPainter painter(QString::fromStdString(request.Pictures));
    painter.SetPlaceholderFont(render::MapFont(12, true));
    QImage image;
    if (request.Screen > 0) {
        image = painter.Render(screens[request.Screen], request.Scale > 0 ? request.Scale : 1.0);
    } else {
        const MapLayout layout = MapLayout::Of(screens);
        const render::MapGeometry geometry(layout,
                                           request.Scale > 0 ? request.Scale : kMapScreenScale);
        render::MapMarks marks;
        marks.WithFindings = request.WithFindings;
        image = render::MapPainter::Render(layout, geometry, marks, [&](int screen) {
            return painter.Render(screens[screen], geometry.ScreenScale());
        });
    }
    RenderedImage rendered;
    rendered.Png = PngBytes(image);
    for (const QString& name : painter.MissingPictures())
        rendered.MissingPictures.push_back(name.toStdString());
    return rendered;
}

} // namespace pimo::tool
