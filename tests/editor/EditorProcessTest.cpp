// The built pimo-editor program run as a user or a script runs it: the
// load-and-exit mode an installation check uses, its output going nowhere,
// and a platform that does not exist.

#include "EditorTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using pimo::test::WriteFile;

namespace {

// Code is meaningful only once Finished is true, so the cases check Finished first. A crashed or
// killed run gives -1, which matches no expected exit status.
struct EditorRun {
    bool Finished = false;
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs the editor in `folder` with the environment added; a run that does not
// end within 30 seconds is killed: waiting for a box nobody answers is a fault.
EditorRun RunEditor(const QStringList& args, const QString& folder,
                    const QStringList& environment = {},
                    const QString& program = QStringLiteral(PIMO_EDITOR_EXE)) {
    QProcess process;
    // The caller's own entries go in last, so they can replace an inherited variable or even the
    // offscreen platform, which lets the editor run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Each entry is split at its first '=' only, so a value may hold more of them: "A=b=c" sets A
    // to "b=c".
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(program, args);
    EditorRun run;
    // This is also false when the program could not be started at all.
    run.Finished = process.waitForFinished(30000);
    if (!run.Finished) {
        process.kill();
        // kill() only asks for the end; this second wait collects the process before its exit
        // status and output are read.
        process.waitForFinished();
    }
    run.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

// Each case starts a separate process in a fresh temporary folder and judges it only by exit
// status and the two output streams, so no state passes from one case to the next.
class EditorProcessTest : public QObject {
    Q_OBJECT

  private slots:
    // In load-and-exit mode every box is printed and answered at once; the
    // exit status says whether the level was loaded.
    void loadAndExitAnswersEveryBox_data() {
        // An empty `box` means that no box may appear; otherwise standard error must contain that
        // text. `field` is the file field's text as reported after the run.
        QTest::addColumn<QByteArray>("level");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        const QString named = QStringLiteral("level.lvl");
        QTest::newRow("a level") << QByteArray("0200cWk0Wd0Wl54\r\n0001c0Wk0Wd0W\r\n") << 0
                                 << QString() << named;
        // One line over the limit of 20. The load fails, yet the field still takes the file's
        // name, unlike in the rows that expect `untouched`.
        QTest::newRow("21 lines") << QByteArray("0000c0Wk0Wd0W\r\n").repeated(21) << 1
                                  << QStringLiteral("pimo-editor: error box: File level.lvl has "
                                                    "more than 20 lines")
                                  << named;
        // 1,048,577 bytes, one more than 1 MiB. Only the start of the box is compared, so its
        // wording may change freely.
        QTest::newRow("over 1 MiB") << QByteArray((1 << 20) + 1, '0') << 1
                                    << QStringLiteral("pimo-editor: error box: ") << named;
        // Refused as no level file at all: nothing was loaded, the field keeps its text.
        const QString untouched = QStringLiteral("DSK\\RIRIZE-L01");
        // The length is given because the bytes hold NULs: without it the array would end after
        // the first 8 of its 16 bytes.
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 1
                                   << QStringLiteral("pimo-editor: message box: File level.lvl is "
                                                     "not a level file: it is a PNG picture.")
                                   << untouched;
        QTest::newRow("a NUL byte") << QByteArray("0000c0Wk0Wd0W\r\n00\0\r\n", 20) << 1
                                    << QStringLiteral("pimo-editor: message box: File level.lvl "
                                                      "is not a level file: line 2 holds a NUL "
                                                      "byte. Nothing was loaded.")
                                    << untouched;
    }
    void loadAndExitAnswersEveryBox() {
        QFETCH(QByteArray, level);
        QFETCH(int, code);
        QFETCH(QString, box);
        QFETCH(QString, field);
        QTemporaryDir folder;
        QVERIFY(WriteFile(folder.filePath(QStringLiteral("level.lvl")), level));
        const EditorRun run = RunEditor({QStringLiteral("level.lvl")}, folder.path(),
                                        {QStringLiteral("PIMO_EDITOR_EXIT_AFTER_LOAD=1"),
                                         QStringLiteral("XDG_RUNTIME_DIR=") + folder.path()});
        QVERIFY2(run.Finished, qPrintable(run.Err));
        QCOMPARE(run.Code, code);
        // The closing newline makes the match cover the whole field, so a longer name that merely
        // starts the same fails.
        QVERIFY2(run.Out.contains(QStringLiteral("field: ") + field + QLatin1Char('\n')),
                 qPrintable(run.Out));
        // " box: " is common to the error and message boxes, so one search rules out both.
        if (box.isEmpty())
            QVERIFY2(!run.Err.contains(QStringLiteral(" box: ")), qPrintable(run.Err));
        else
            QVERIFY2(run.Err.contains(box), qPrintable(run.Err));
    }

    void loadAndExitOfNoFileFails() {
        QTemporaryDir folder;
        const EditorRun run = RunEditor({QStringLiteral("missing.lvl")}, folder.path(),
                                        {QStringLiteral("PIMO_EDITOR_EXIT_AFTER_LOAD=1")});
        QVERIFY(run.Finished);
        QCOMPARE(run.Code, 1);
        QVERIFY2(run.Out.contains(QStringLiteral("status: File not found: missing.lvl")),
                 qPrintable(run.Out));
    }

    // Control bytes in what the report prints are escaped, as in any message.
    void loadAndExitEscapesControlBytes() {
        QTemporaryDir folder;
        // The escape ends at the dot, which is no hex digit, so the name holds the single
        // character 1.
        const QString name = QStringLiteral("a\x01.lvl");
        QVERIFY(WriteFile(folder.filePath(name), "0000c0Wk0Wd0W\r\n"));
        const EditorRun run =
            RunEditor({name}, folder.path(), {QStringLiteral("PIMO_EDITOR_EXIT_AFTER_LOAD=1")});
        QVERIFY(run.Finished);
        QCOMPARE(run.Code, 0);
        // The doubled backslash expects four visible characters, \x01, in place of the control
        // character.
        QVERIFY2(run.Out.contains(QStringLiteral("field: a\\x01.lvl\n")), qPrintable(run.Out));
        QVERIFY(!run.Out.contains(QChar(1)));
    }

    // --help and --version whose output cannot be written say so and fail.
    void outputThatCannotBeWrittenIsReported_data() {
        QTest::addColumn<QString>("redirect");
        // The shell closes standard output before the editor starts; /dev/full in the next row
        // opens normally but fails each write with "no space left".
        QTest::newRow("closed") << QStringLiteral(">&-");
        QTest::newRow("full") << QStringLiteral(">/dev/full");
    }
    void outputThatCannotBeWrittenIsReported() {
        QFETCH(QString, redirect);
        QTemporaryDir folder;
        for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
            // The shell receives the editor's path as $0, quoted so that spaces in it do no harm,
            // and ends with the editor's own exit status.
            const EditorRun run =
                RunEditor({QStringLiteral("-c"),
                           QStringLiteral("\"$0\" ") + option + QLatin1Char(' ') + redirect,
                           QStringLiteral(PIMO_EDITOR_EXE)},
                          folder.path(), {}, QStringLiteral("/bin/sh"));
            QVERIFY(run.Finished);
            QCOMPARE(run.Code, 1);
            QCOMPARE(run.Err, QStringLiteral("pimo-editor: cannot write to standard output\n"));
        }
    }

    void aPlatformThatDoesNotExistIsNamed() {
        QTemporaryDir folder;
        // The command-line option wins over the QT_QPA_PLATFORM value that RunEditor sets.
        const EditorRun run =
            RunEditor({QStringLiteral("-platform"), QStringLiteral("bogus")}, folder.path());
        QVERIFY(run.Finished);
        // Status 2 sets this apart from a failed load, which gives 1, and from an abort inside Qt,
        // which would give -1.
        QCOMPARE(run.Code, 2);
        QVERIFY2(run.Err.startsWith(
                     QStringLiteral("pimo-editor: there is no Qt platform plugin \"bogus\"")),
                 qPrintable(run.Err));
        QVERIFY2(run.Err.contains(QStringLiteral("offscreen")), qPrintable(run.Err));
        // A single newline means the message is one line, with no output from Qt beside it.
        QCOMPARE(run.Err.count(QLatin1Char('\n')), 1);
    }
};

// A core application is enough here, since windows exist only in the child processes.
QTEST_GUILESS_MAIN(EditorProcessTest)
#include "EditorProcessTest.moc"
