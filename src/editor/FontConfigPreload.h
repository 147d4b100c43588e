#pragma once

namespace pimo::ui {

// Reads the system's font configuration on a thread of its own while the
// application object starts. The window's first caption needs it, and reading
// it takes about as long as starting the application. Made before the
// application object and kept while it lives; the window's own font reading
// waits for it (WaitUntilRead) rather than reading the same files beside it.
class FontConfigPreload {
  public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Returns once a reading under way has ended; at once when there is none.
    static void WaitUntilRead();
};

} // namespace pimo::ui
