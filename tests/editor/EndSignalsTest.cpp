// SIGTERM, SIGHUP and SIGINT reach the editor through its event loop, so it
// can keep the user's work before it ends; a signal ignored at the start
// stays ignored, and an end by a signal shows the usual exit status.

#include "EndSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using pimo::ui::EndSignals;

class EndSignalsTest : public QObject {
    Q_OBJECT
  private slots:
    void eachEndSignalArrivesThroughTheEventLoop() {
        EndSignals watcher;
        QSignalSpy received(&watcher, &EndSignals::Received);
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            received.clear();
            ::raise(signal);
            QCOMPARE(received.size(), 0); // not inside the handler: in the event loop
            QTRY_COMPARE(received.size(), 1);
            QCOMPARE(received[0][0].toInt(), signal);
        }
    }

    void aSignalIgnoredAtTheStartStaysIgnored() {
        ::signal(SIGHUP, SIG_IGN);
        {
            EndSignals watcher;
            QSignalSpy received(&watcher, &EndSignals::Received);
            ::raise(SIGHUP);
            QTest::qWait(50);
            QCOMPARE(received.size(), 0);
        }
        struct sigaction current {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_IGN);
        ::signal(SIGHUP, SIG_DFL);
    }

    void theWatcherGoneTheDefaultActionIsBack() {
        { EndSignals watcher; }
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            struct sigaction current {};
            QCOMPARE(::sigaction(signal, nullptr, &current), 0);
            QVERIFY(current.sa_handler == SIG_DFL);
        }
    }

    void anEndBySignalShowsTheSignalsExitStatus() {
        EndSignals watcher;
        const pid_t child = ::fork();
        if (child == 0)
            EndSignals::EndBy(SIGTERM);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGTERM);
    }
};

QTEST_GUILESS_MAIN(EndSignalsTest)
#include "EndSignalsTest.moc"
