#include "EndSignals.h"

#include "levelfile/FileAccess.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <sys/socket.h>
#include <unistd.h>

namespace pimo::ui {

namespace {

volatile std::sig_atomic_t writeEnd = -1;

void OnEndSignal(int signal) {
    const int savedErrno = errno;
    if (writeEnd >= 0) {
        const char number = static_cast<char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    }
    errno = savedErrno;
}

constexpr std::initializer_list<int> kEndSignals{SIGTERM, SIGHUP, SIGINT};

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    // SIGXFSZ would end the editor at a write past the file size limit, the
    // change lost: ignored, the write fails and is reported instead.
    ReportFileSizeLimitAsWriteError();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets_) != 0)
        return; // without the pair the signals keep their default action
    ::fcntl(sockets_[0], F_SETFL, ::fcntl(sockets_[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(sockets_[1], F_SETFL, ::fcntl(sockets_[1], F_GETFL) | O_NONBLOCK);
    writeEnd = sockets_[0];
    notifier_ = new QSocketNotifier(sockets_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::ReadSignal);

    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

EndSignals::~EndSignals() {
    if (notifier_ == nullptr)
        return;
    for (const int signal : kEndSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnEndSignal)
            ::signal(signal, SIG_DFL);
    }
    if (writeEnd == sockets_[0])
        writeEnd = -1;
    ::close(sockets_[0]);
    ::close(sockets_[1]);
}

void EndSignals::EndBy(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // not reached: the default action of these signals ends the process
}

void EndSignals::ReadSignal() {
    char number = 0;
    while (::read(sockets_[1], &number, 1) == 1)
        emit Received(static_cast<unsigned char>(number));
}

} // namespace pimo::ui
