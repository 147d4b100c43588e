#pragma once

#include <QString>
#include <QStringList>

namespace pimo::ui {

// The level files last opened or saved, newest first, kept across starts in
// the user's settings of this editor (QSettings, "pimo-editor"). Each is kept
// by its absolute path, once.
class RecentFiles {
  public:
    static constexpr int kCount = 10;

    // As the settings hold them now.
    static QStringList Names();
    // Puts `name` (a file name as the field holds it) first; the oldest beyond
    // kCount drops out. Returns the list as it now is.
    static QStringList Add(const QString& name);
};

} // namespace pimo::ui
