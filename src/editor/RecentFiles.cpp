/*
 * Reads the list from the user's settings at each call and holds no copy in memory. Names drops
 * empty and repeated entries; Add builds on its result and moves a name already listed to the
 * front.
 */
#include "RecentFiles.h"

#include "uMainText.h"

#include <QFileInfo>
#include <QSettings>

namespace pimo::ui {

namespace {

constexpr const char* kKey = "RecentLevelFiles";

QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("pimo-editor"),
                     QStringLiteral("pimo-editor"));
}

} // namespace

QStringList RecentFiles::Names() {
    QStringList names = Settings().value(QLatin1String(kKey)).toStringList();
    names.removeAll(QString());
    names.removeDuplicates();
    return names.mid(0, kCount);
}

QStringList RecentFiles::Add(const QString& name) {
    // Made absolute before removeAll, which compares plain text and would miss a relative
    // spelling.
    const QString path = QFileInfo(Q(NativePath(S(name)))).absoluteFilePath();
    QStringList names = Names();
    names.removeAll(path);
    names.prepend(path);
    names = names.mid(0, kCount);
    QSettings settings = Settings();
    settings.setValue(QLatin1String(kKey), names);
    settings.sync();
    return names;
}

} // namespace pimo::ui
