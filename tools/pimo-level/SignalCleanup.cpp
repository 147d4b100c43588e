#include "SignalCleanup.h"

#include "levelfile/PendingTemporaryFile.h"

#include <csignal>
#include <initializer_list>

namespace pimo::tool {

namespace {

// Async-signal-safe: an unlink, then the signal again with its default action
// (SA_RESETHAND restored it), delivered once the handler returns.
void OnSignal(int signal) {
    RemovePendingTemporaryFile();
    std::raise(signal);
}

} // namespace

void RemoveTemporaryFileOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction previous {};
        // A signal ignored by the caller (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace pimo::tool
