/*
 * Load keeps decoded pictures by path and reuses one while the file's size and modification time
 * match. Inside a batch the first call for a path notes whether it is a file, and later calls
 * answer from that note and entries_ without asking the disk.
 */
#include "PictureCache.h"

#include "render/ItemPictureFile.h"

#include <QFileInfo>

namespace pimo::ui {

QPixmap PictureCache::Load(const QString& path) {
    if (enabled_ && batchDepth_ > 0) {
        const auto checked = checkedInBatch_.constFind(path);
        if (checked != checkedInBatch_.constEnd()) {
            const auto entry = entries_.constFind(path);
            return checked.value() && entry != entries_.constEnd() ? entry->Picture : QPixmap();
        }
    }
    const QFileInfo info(path);
    if (batchDepth_ > 0)
        checkedInBatch_.insert(path, info.isFile());
    if (!info.isFile())
        return {};
    if (!enabled_)
        return QPixmap::fromImage(render::ReadItemPicture(path));
    auto it = entries_.find(path);
    if (it != entries_.end() && it->Size == info.size() && it->Modified == info.lastModified())
        return it->Picture;
    Entry entry{info.size(), info.lastModified(),
                QPixmap::fromImage(render::ReadItemPicture(path))};
    // An unreadable file leaves no entry: the rest of the batch gets a null pixmap, and a later
    // batch tries again.
    if (entry.Picture.isNull()) {
        entries_.remove(path);
        return {};
    }
    entries_.insert(path, entry);
    return entry.Picture;
}

void PictureCache::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled)
        entries_.clear();
}

} // namespace pimo::ui
