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

    // While a batch is open (a screen being built), each file is checked on
    // disk once; batches nest.
    class Batch {
      public:
        explicit Batch(PictureCache& cache) : cache_(cache) { ++cache_.batchDepth_; }
        ~Batch() {
            if (--cache_.batchDepth_ == 0)
                cache_.checkedInBatch_.clear();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PictureCache& cache_;
    };

  private:
    struct Entry {
        qint64 Size = -1;
        QDateTime Modified;
        QPixmap Picture;
    };
    QHash<QString, Entry> entries_;
    QHash<QString, bool> checkedInBatch_; // path -> is a file
    int batchDepth_ = 0;
    bool enabled_ = true;
};

} // namespace pimo::ui
