#pragma once

#include <QDateTime>
#include <QHash>
#include <QPixmap>
#include <QString>

namespace pimo::ui {

// Decodes each picture file once and hands out the same pixmap until the file
// changes on disk (by size or modification time), so a picture the user
// replaces is still picked up.
class PictureCache {
public:
    // The picture of a file, or a null pixmap when it is missing or unreadable.
    QPixmap Load(const QString& path);

    // Off: decode the file at every call (kept for measuring the difference).
    void SetEnabled(bool enabled);
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        qint64 Size = -1;
        QDateTime Modified;
        QPixmap Picture;
    };
    QHash<QString, Entry> entries_;
    bool enabled_ = true;
};

} // namespace pimo::ui
