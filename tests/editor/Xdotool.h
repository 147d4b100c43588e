#pragma once

// Real input on an X display through xdotool, for the tests that run on a
// desktop of their own (scripts/run-on-desktop.sh).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pimo::test {

// Runs xdotool; true when it succeeded.
inline bool Xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Runs xdotool and returns what it printed, trimmed.
inline QString XdotoolOutput(const QStringList& arguments) {
    QProcess run;
    run.start(QStringLiteral("xdotool"), arguments);
    run.waitForFinished();
    return QString::fromLatin1(run.readAllStandardOutput()).trimmed();
}

} // namespace pimo::test
