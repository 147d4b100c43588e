/*
 * Loads the map's font files on first use and builds fonts from the family name they register, or
 * from the application's default font without one.
 */
#include "RenderFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace pimo::render {

namespace {

struct LoadedFamilies {
    QString Regular;
    QString Bold;
};

QString FamilyOf(const char* file) {
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

// Loaded once, at the first call, which needs a running QGuiApplication; a failure is kept too and
// not tried again.
const LoadedFamilies& Families() {
    // From the Debian package fonts-dejavu-core.
    static const LoadedFamilies families{
        FamilyOf("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
        FamilyOf("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
    };
    return families;
}

} // namespace

bool MapFontLoaded() {
    return !Families().Regular.isEmpty();
}

QFont MapFont(int pixelSize, bool bold) {
    const LoadedFamilies& families = Families();
    QFont font;
    if (!families.Regular.isEmpty())
        font = QFont(families.Regular);
    // Pixels, not points, so the size does not depend on the screen's resolution.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace pimo::render
