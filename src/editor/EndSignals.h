#pragma once

#include <QObject>

class QSocketNotifier;

namespace pimo::ui {

// Turns SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, Ctrl+C in the
// terminal) into a Qt signal delivered by the event loop, so the editor can
// keep the user's work before it ends. The handler only writes the signal's
// number to a socket pair, which is all a handler may safely do; the event
// loop reads it. A signal the editor was started with ignored (nohup) stays
// ignored. SIGXFSZ (a write past `ulimit -f`) is ignored, so that write fails
// with "File too large" and is reported. One watcher per process: a second
// one takes the signals over.
class EndSignals : public QObject {
    Q_OBJECT
  public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

    // Ends the process as the signal would have without the watcher: its
    // default action, so the parent sees the usual exit status (143 for SIGTERM).
    [[noreturn]] static void EndBy(int signal);

  signals:
    void Received(int signal);

  private:
    void ReadSignal();
    int sockets_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace pimo::ui
