// The window and pimo-level give the same bytes: the window's ASM-Export of a
// level and `pimo-level asm` of the file that Save wrote for it (one level's
// export is also written out by hand), and the file the window saves after a
// command and the file pimo-level writes for the same command.
#include "EditorTestSupport.h"
#include "level/ScreenCommands.h"

#include "level/ItemKind.h"
#include "level/ScreenStrings.h"

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>

#include <functional>

using namespace pimo;
using namespace pimo::test;

namespace {

QString OnDisk(const QString& typedName) {
    return QString(typedName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Runs pimo-level in the folder; empty when it ended with status 0, else why not.
QString RunTool(const QString& folder, const QStringList& args) {
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral(PIMO_LEVEL_TOOL), args);
    if (!tool.waitForFinished(60000))
        return tool.errorString();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString::fromLocal8Bit(tool.readAllStandardError());
    return {};
}

// What the window does for a command of pimo-level, on the level it loaded.
using WindowCommand = std::function<void(EditorUnderTest&)>;

// `normalize`: every screen that is not "0000" entered and left, screen 1
// last, with the auto-return box as the option says.
WindowCommand EnterEveryScreen(bool autoReturn) {
    return [autoReturn](EditorUnderTest& e) {
        ui::TPimoEditor& f = *e.Form;
        if (f.cbAutoReturn->isChecked() != autoReturn)
            e.Click(f.cbAutoReturn);
        QCOMPARE(f.cbAutoReturn->isChecked(), autoReturn);
        for (int screen = 2; screen <= ScreenStrings::kScreenCount; ++screen)
            if (f.Screens[screen] != kEmptyScreen)
                e.ClickTab(screen);
        e.ClickTab(1);
    };
}

// `swap A B` and `move A B`: the screen menu's command on screen A, answered B.
WindowCommand SwapWith(int a, int b) {
    return [a, b](EditorUnderTest& e) {
        e.Dialogs.ScreenNumbers = {b};
        e.Form->SwapScreenWith(a);
    };
}
WindowCommand MoveTo(int a, int b) {
    return [a, b](EditorUnderTest& e) {
        e.Dialogs.ScreenNumbers = {b};
        e.Form->MoveScreenTo(a);
    };
}
// The screen menu's Mirror left-right, or Mirror up-down.
WindowCommand Mirror(int screen, bool upDown) {
    return [screen, upDown](EditorUnderTest& e) {
        e.Form->RunScreenCommand(*FindScreenCommand("mirror"), screen, upDown);
    };
}

} // namespace

class ExportMatchesToolTest : public QObject {
    Q_OBJECT
  private slots:
    void exportMatchesTheTool_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("startFile");
        QTest::addColumn<QByteArray>("expected"); // written by hand; null: not written out
        const QByteArray twoTextLineScreen = "0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82";
        QTest::newRow("edited screens, default name")
            << QStringLiteral("DSK\\RIRIZE-L01") << QByteArray() << QByteArray();
        QTest::newRow("name beyond ASCII")
            << QStringLiteral("DSK\\Höhle") << QByteArray() << QByteArray();
        // The spider the test adds goes last on screen 1, at the palette's
        // spot (row 7, column 15); the first screen needs two TEXT lines.
        QTest::newRow("two screens, written out")
            << QStringLiteral("DSK\\TWO") << FileOf({twoTextLineScreen, "0001c0Wk0WdWf9K"})
            << QByteArray("*      ROOM TWO\r\n"
                          "*\r\n"
                          "       TEXT '0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCS'\r\n"
                          "       TEXT 'k82e7F,'\r\n"
                          "       TEXT '0001c0Wk0WdWf9K,'\r\n"
                          "       BYTE 44\r\n"
                          "\r\n");
        QTest::newRow("long, empty and 8-bit lines")
            << QStringLiteral("LEVEL.TXT")
            << FileOf({twoTextLineScreen, "", QByteArray(81, 'Q'), "0000\xC3\xA9\xFF\x80", "  x\t",
                       QByteArray(40, 'R')})
            << QByteArray();
        QByteArrayList twenty;
        for (int k = 1; k <= 20; ++k)
            twenty << "0000c0Wk0Wd0W" + QByteArray(k * 4, 'a' + k % 26);
        QTest::newRow("twenty screens, a colon in the name")
            << QStringLiteral("C:LEVEL1") << FileOf(twenty) << QByteArray();
    }
    void exportMatchesTheTool() {
        QFETCH(QString, field);
        QFETCH(QByteArray, startFile);
        QFETCH(QByteArray, expected);
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(field);
        if (startFile.isNull()) {
            // Edits by hand on three screens, the last one still on view.
            editor.ClickPalette(ikSpider);
            editor.ClickPalette(ikWater);
            editor.ClickTab(2);
            editor.ClickPalette(ikWall);
            f.ColorBox2->UserSelect(7);
            f.cbNeigbourDown->UserSelect(3);
            editor.ClickTab(3);
            editor.ClickPalette(ikBat);
        } else {
            QVERIFY(WriteFile(folder.Path(OnDisk(field)), startFile));
            ClickLoad(editor);
            editor.ClickPalette(ikSpider);
        }
        editor.Click(f.BitBtnSave);
        editor.Click(f.BitBtnAsm);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        const QByteArray exported = ReadFile(folder.Path(OnDisk(field) + QStringLiteral(".asm")));
        QVERIFY(exported.startsWith("*      ROOM "));
        if (!expected.isNull())
            QCOMPARE(exported, expected);

        const QString failed =
            RunTool(folder.Path(), {QStringLiteral("asm"), OnDisk(field), QStringLiteral("--name"),
                                    field, QStringLiteral("-o"), QStringLiteral("tool.asm")});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("tool.asm"))), exported);
    }

    // A command of pimo-level on a level file, and the window's own command
    // on the same file loaded, then saved: the same bytes. The level files
    // are those of the tool's tests. Save writes the screen on view encoded
    // afresh, so swap and move take files already in the form Save writes.
    void savedLevelMatchesTheTool_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("command"); // the tool's command and its arguments
        QTest::addColumn<WindowCommand>("window");
        const auto row = [](const char* fixture, const QStringList& command,
                            const WindowCommand& window) {
            QTest::addRow("%s %s", fixture, qPrintable(command.join(QLatin1Char(' '))))
                << QString::fromLatin1(fixture) << command << window;
        };
        const QString normalize = QStringLiteral("normalize");
        const QString autoReturn = QStringLiteral("--auto-return");
        row("messy.lvl", {normalize}, EnterEveryScreen(false));
        row("messy.lvl", {normalize, autoReturn}, EnterEveryScreen(true));
        row("links.lvl", {normalize, autoReturn}, EnterEveryScreen(true));
        row("check-links.lvl", {normalize}, EnterEveryScreen(false));
        row("decode.lvl", {normalize, autoReturn}, EnterEveryScreen(true));
        const QString swap = QStringLiteral("swap");
        const QString move = QStringLiteral("move");
        row("two-screens.lvl", {swap, QStringLiteral("1"), QStringLiteral("2")}, SwapWith(1, 2));
        row("messy.normalized.lvl", {swap, QStringLiteral("2"), QStringLiteral("8")},
            SwapWith(2, 8));
        row("messy.normalized.lvl", {move, QStringLiteral("7"), QStringLiteral("1")}, MoveTo(7, 1));
        row("messy.normalized.lvl", {move, QStringLiteral("1"), QStringLiteral("20")},
            MoveTo(1, 20));
        // A new screen command of both adds its rows here: a fixture, the
        // tool's arguments, and the window's command as a WindowCommand.
        const QString mirror = QStringLiteral("mirror");
        const QString upDown = QStringLiteral("--up-down");
        row("two-screens.lvl", {mirror, QStringLiteral("1")}, Mirror(1, false));
        row("messy.normalized.lvl", {mirror, QStringLiteral("2")}, Mirror(2, false));
        row("messy.normalized.lvl", {mirror, QStringLiteral("2"), upDown}, Mirror(2, true));
        row("messy.normalized.lvl", {mirror, QStringLiteral("1"), upDown}, Mirror(1, true));
    }
    void savedLevelMatchesTheTool() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, command);
        QFETCH(WindowCommand, window);
        WorkFolder folder;
        QVERIFY(QFile::copy(QStringLiteral(PIMO_SOURCE_DIR "/tests/data/tool/") + fixture,
                            folder.Path(QStringLiteral("LEVEL"))));
        QStringList args{command.first(), QStringLiteral("LEVEL")};
        args << command.mid(1) << QStringLiteral("-o") << QStringLiteral("tool.lvl");
        const QString failed = RunTool(folder.Path(), args);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        ClickLoad(editor);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        window(editor);
        if (QTest::currentTestFailed())
            return;
        f.FileNameEdit1->SetText(QStringLiteral("window.lvl"));
        editor.Click(f.BitBtnSave);
        QCOMPARE(editor.Status(), QStringLiteral("File window.lvl saved."));
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("window.lvl"))),
                 ReadFile(folder.Path(QStringLiteral("tool.lvl"))));
    }
};

QTEST_MAIN(ExportMatchesToolTest)
#include "ExportMatchesToolTest.moc"
