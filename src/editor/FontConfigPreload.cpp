#include "FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace pimo::ui {

namespace {

std::mutex& ReadingLock() {
    static std::mutex lock;
    return lock;
}

// The reading under way, if any. Fontconfig's own start reads the
// configuration files once; Qt later asks the same, already read, answer.
std::shared_future<void>& Reading() {
    static std::shared_future<void> reading;
    return reading;
}

} // namespace

FontConfigPreload::FontConfigPreload() {
    const std::lock_guard guard(ReadingLock());
    Reading() = std::async(std::launch::async, [] { FcInit(); }).share();
}

FontConfigPreload::~FontConfigPreload() {
    WaitUntilRead();
    const std::lock_guard guard(ReadingLock());
    Reading() = {};
}

void FontConfigPreload::WaitUntilRead() {
    std::shared_future<void> reading;
    {
        const std::lock_guard guard(ReadingLock());
        reading = Reading();
    }
    if (reading.valid())
        reading.wait();
}

} // namespace pimo::ui
