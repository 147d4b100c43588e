// The README's picture of the window is what its command makes of the window
// today: pimo-screenshot, run in the repository's root as the README says,
// draws docs/screenshot.png pixel for pixel. A change of the window's looks
// fails here until the picture is made again with that command.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ScreenshotTest : public QObject {
    Q_OBJECT

  private slots:
    void theCommittedPictureIsWhatTheCommandDraws() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString made = folder.filePath(QStringLiteral("screenshot.png"));
        QProcess process;
        process.setWorkingDirectory(QStringLiteral(PIMO_SOURCE_DIR));
        // As a user runs it: the program picks its platform and scale itself.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
                                 "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PIMO_SCREENSHOT_EXE), {made});
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());

        const QImage expected = QImage(QStringLiteral(PIMO_SOURCE_DIR "/docs/screenshot.png"))
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage actual = QImage(made).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(actual.size(), expected.size());
        int differing = 0;
        QPoint first;
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3); make the "
                                           "picture again: build/tools/screenshot/pimo-screenshot "
                                           "docs/screenshot.png, in the repository's root")
                                .arg(differing)
                                .arg(first.x())
                                .arg(first.y())));
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
