// Files the desktop way: Open… and Save As… through the file dialog, the
// title that names the file and says when it is unsaved, the recent files
// through a restart, and a mirror in the window saved as `pimo-level mirror`
// writes it.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"
#include "level/ScreenCommands.h"

#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace pimo;
using namespace pimo::test;

namespace {

// Two screens are enough to tell a load from an untouched editor: screen 1 starts as "0000", so
// seeing the first string here proves that the file was read.
const QByteArray kLevel = FileOf({"0200c0Wk044Od0We4A", "0001c0Wk0WdWf9K"});

// The recent list holds absolute paths, while the tests type names relative to the work folder.
// This builds the form to compare with; the file need not exist.
QString Absolute(const WorkFolder& folder, const QString& relative) {
    return QFileInfo(folder.Path(relative)).absoluteFilePath();
}

} // namespace

// Each test makes its own WorkFolder before the editor, because the relative names typed in the
// field lead into that folder. Answers for the scripted dialogs are set before the key or click
// that opens them; afterwards the test reads what was asked, the field, the status line and the
// files. The mirror test also runs the command-line tool on the same input and compares bytes.
class FileDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void openChoosesTheFileThenLoadsItAsLoadDoes() {
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        folder.MakeFolder(QStringLiteral("other"));
        QVERIFY(WriteFile(folder.Path(QStringLiteral("other/CAVE")), kLevel));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const QString chosen = folder.Path(QStringLiteral("other/CAVE"));
        // The result stays set for both of the next two dialogs; only the answer to the question
        // that follows differs between them.
        editor.Dialogs.BrowseResult = chosen;

        // Answered No: nothing loaded, the field as it was.
        editor.Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        // The dialog starts at the file named in the field, with the backslash turned into a
        // slash: DSK\RIRIZE-L01 becomes DSK/RIRIZE-L01.
        QCOMPARE(editor.Dialogs.BrowseStarts, QStringList{QStringLiteral("DSK/RIRIZE-L01")});
        QCOMPARE(editor.Dialogs.Questions.size(), 1);
        QVERIFY(editor.Dialogs.Questions[0].startsWith(QStringLiteral("Load file: ")));
        QCOMPARE(f.FileNameEdit1->Text(), QStringLiteral("DSK\\RIRIZE-L01"));
        QCOMPARE(f.Screens[1], std::string("0000"));

        editor.Dialogs.Answers.push_back(ui::mrYes);
        editor.Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        QCOMPARE(f.FileNameEdit1->Text(), chosen);
        // EncodeScreen encodes the screen being edited, so this shows that the load reached the
        // panel and not just the stored strings.
        QCOMPARE(f.EncodeScreen(), std::string("0200c0Wk044Od0We4A"));
        QCOMPARE(editor.Status(), QStringLiteral("File ") + chosen + QStringLiteral(" read."));

        // Cancelled: nothing asked, nothing changes; the next dialog starts at the file.
        editor.Dialogs.BrowseResult.clear();
        // The questions of the first two rounds are dropped so that an empty list below means that
        // this dialog asked nothing. BrowseStarts is not cleared, hence last().
        editor.Dialogs.Questions.clear();
        editor.Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        QCOMPARE(editor.Dialogs.BrowseStarts.last(), chosen);
        QCOMPARE(editor.Dialogs.Questions, QStringList());
        QCOMPARE(f.FileNameEdit1->Text(), chosen);
    }

    void saveAsChoosesTheNameThenSavesAsSaveDoes() {
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("rooms"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // The spider makes the level differ from an empty one: the screen 0000c0Wk0Wd0W gains the
        // entry e7F, which the saved file must hold.
        editor.ClickPalette(ikSpider);
        const QString chosen = folder.Path(QStringLiteral("rooms/NEW"));
        editor.Dialogs.BrowseSaveResult = chosen;
        editor.Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QCOMPARE(editor.Dialogs.BrowseStarts, QStringList{QStringLiteral("DSK/RIRIZE-L01")});
        QCOMPARE(f.FileNameEdit1->Text(), chosen);
        QCOMPARE(ReadFile(chosen), FileOf({"0000c0Wk0Wd0We7F"}));
        QCOMPARE(editor.Status(), QStringLiteral("File ") + chosen + QStringLiteral(" saved."));
        QVERIFY(!f.Document().IsModified());
        // The field and its browse button keep their designed places.
        QCOMPARE(f.FileNameEdit1->geometry(), QRect(728, 39, 608, 33));
        QCOMPARE(f.BitBtnLoad->geometry(), QRect(64, 32, 114, 40));
        QCOMPARE(f.BitBtnSave->geometry(), QRect(192, 32, 114, 40));
    }

    void theTitleNamesTheFileAndMarksUnsavedWork() {
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // windowTitle() returns the text with Qt's [*] placeholder still in it; Qt replaces it
        // with a star or nothing only in the title given to the native window.
        QCOMPARE(f.windowTitle(), QStringLiteral("RIRIZE-L01[*] – PIMO Editor"));
        QVERIFY(!f.isWindowModified());
        editor.ClickPalette(ikBat);
        QVERIFY(f.isWindowModified());
        // The default name leads into DSK, so this save depends on the folder made above.
        editor.Click(f.BitBtnSave);
        QVERIFY(!f.isWindowModified());
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_Z)); // unsaved again
        QVERIFY(f.isWindowModified());
        // Only the last part of the path is shown, whether the separators are slashes, as here, or
        // the backslash of the default name.
        f.FileNameEdit1->SetText(QStringLiteral("levels/caves/DEEP.LVL"));
        QCOMPARE(f.windowTitle(), QStringLiteral("DEEP.LVL[*] – PIMO Editor"));
        f.FileNameEdit1->SetText(QStringLiteral("odd[*]name"));
        // A [*] within the name must appear as typed and not act as the placeholder, so the native
        // title is read. The star after the name is the real mark, as the undo above left the
        // level unsaved.
        QCOMPARE(f.windowHandle()->title(), QStringLiteral("odd[*]name* – PIMO Editor"));
        f.FileNameEdit1->SetText(QString());
        QCOMPARE(f.windowHandle()->title(), QStringLiteral("PIMO Editor*"));
    }

    void theRecentFilesAreOfferedAndKeptThroughARestart() {
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        // Both editors get this same settings path; it is all that carries the list over the
        // restart.
        const QString settings = folder.Path(QStringLiteral("settings"));
        QVERIFY(WriteFile(folder.Path(QStringLiteral("CAVE")), kLevel));
        auto editor = std::make_unique<EditorUnderTest>(settings);
        ui::TPimoEditor* f = editor->Form.get();
        QCOMPARE(f->RecentLevelFiles(), QStringList());
        editor->Click(f->BitBtnSave); // DSK\RIRIZE-L01
        f->FileNameEdit1->SetText(QStringLiteral("CAVE"));
        editor->Dialogs.Answers.push_back(ui::mrYes);
        editor->Click(f->BitBtnLoad);
        // Newest first: CAVE was loaded after DSK/RIRIZE-L01 was saved, and both a save and a load
        // count.
        const QStringList expected{Absolute(folder, QStringLiteral("CAVE")),
                                   Absolute(folder, QStringLiteral("DSK/RIRIZE-L01"))};
        QCOMPARE(f->RecentLevelFiles(), expected);
        // A file that failed to load is not remembered.
        f->FileNameEdit1->SetText(QStringLiteral("MISSING"));
        editor->Dialogs.Answers.push_back(ui::mrYes);
        editor->Click(f->BitBtnLoad);
        QCOMPARE(f->RecentLevelFiles(), expected);

        // Without this reset, the assignment would construct the second editor before destroying
        // the first. The pointer f dangles from here until it is fetched again.
        editor.reset(); // the program ends and starts again
        editor = std::make_unique<EditorUnderTest>(settings);
        f = editor->Form.get();
        QCOMPARE(f->RecentLevelFiles(), expected);
        // The list survives, but the last file is not reopened: the field starts with its default
        // name.
        QCOMPARE(f->windowTitle(), QStringLiteral("RIRIZE-L01[*] – PIMO Editor"));

        // Typing in the field offers the files whose names hold the text.
        QLineEdit* field = f->FileNameEdit1->Edit();
        QCOMPARE(field->completer(), f->RecentCompleter());
        field->clear();
        field->setFocus();
        // Lower-case "cave" has to find CAVE at the end of an absolute path, so the match ignores
        // case and may lie anywhere in the text.
        QTest::keyClicks(field, QStringLiteral("cave"));
        QCOMPARE(f->RecentCompleter()->completionCount(), 1);
        QCOMPARE(f->RecentCompleter()->currentCompletion(), expected[0]);
        QTRY_VERIFY(f->RecentCompleter()->popup()->isVisible());
        QTest::keyClick(f->RecentCompleter()->popup(), Qt::Key_Down);
        QTest::keyClick(f->RecentCompleter()->popup(), Qt::Key_Return);
        QCOMPARE(f->FileNameEdit1->Text(), expected[0]);

        // At most ten, the newest first, each once.
        for (int k = 0; k < 12; ++k) {
            // After L0 to L11 the ten kept are L11 down to L2; CAVE, RIRIZE-L01, L0 and L1 have
            // dropped out.
            f->FileNameEdit1->SetText(QStringLiteral("L%1").arg(k));
            editor->Click(f->BitBtnSave);
        }
        f->FileNameEdit1->SetText(QStringLiteral("L5"));
        // The twelve saves above went to new names and needed no choice; L5 now exists, so the
        // choice is queued before the click.
        editor->Dialogs.Choices << QStringLiteral("Replace"); // L5 holds another level now
        editor->Click(f->BitBtnSave);
        const QStringList recent = f->RecentLevelFiles();
        QCOMPARE(recent.size(), 10);
        QCOMPARE(recent.first(), Absolute(folder, QStringLiteral("L5")));
        QCOMPARE(recent.count(Absolute(folder, QStringLiteral("L5"))), 1);
        // Saving L5 again moves it to the front without adding an entry, so nothing more drops out
        // and L2 stays last.
        QCOMPARE(recent.last(), Absolute(folder, QStringLiteral("L2")));
    }

    // ---- The mirror saved as pimo-level writes it ----------------------------------------

    void theMirrorSavedIsThePimoLevelMirror_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("upDown");
        // Screen 1 is the one shown after the load and screen 3 is held only as a string, so the
        // two numbers take the mirror through both forms of a screen.
        QTest::newRow("screen being edited, left-right") << 1 << false;
        QTest::newRow("screen being edited, up-down") << 1 << true;
        QTest::newRow("stored screen, left-right") << 3 << false;
        QTest::newRow("stored screen, up-down") << 3 << true;
    }
    void theMirrorSavedIsThePimoLevelMirror() {
        QFETCH(int, screen);
        QFETCH(bool, upDown);
        // Strings as the editor stores them, links of every kind, all three wall rows.
        const QByteArray level = FileOf({"0300a3Q3o0Wh0J2BaE2hHFs00", "0000c0Wk0Wd0W",
                                         "1060k9M6y488Xa7Na3Wa17c8Nf5I", "Z:~!c0Wk0Wd0W"});
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), level));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        editor.Dialogs.Answers.push_back(ui::mrYes);
        editor.Click(f.BitBtnLoad);
        f.RunScreenCommand(*FindScreenCommand("mirror"), screen, upDown);
        QVERIFY(editor.Status().contains(QStringLiteral("mirrored")));
        // Saving under another name keeps LEVEL as it was, since the tool reads it below as its
        // own input.
        f.FileNameEdit1->SetText(QStringLiteral("EDITOR"));
        editor.Click(f.BitBtnSave);

        QProcess tool;
        tool.setWorkingDirectory(folder.Path());
        // For screen 3 up-down the call is: mirror LEVEL 3 -o TOOL --up-down. The names are
        // relative, so they depend on the working directory set above.
        QStringList arguments{QStringLiteral("mirror"), QStringLiteral("LEVEL"),
                              QString::number(screen), QStringLiteral("-o"),
                              QStringLiteral("TOOL")};
        if (upDown)
            arguments << QStringLiteral("--up-down");
        tool.start(QStringLiteral(PIMO_LEVEL_TOOL), arguments);
        // This also fails when the tool could not be started; errorString() then gives the reason.
        QVERIFY2(tool.waitForFinished(60000), qPrintable(tool.errorString()));
        // An exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 tool.readAllStandardError().constData());
        const QByteArray saved = ReadFile(folder.Path(QStringLiteral("EDITOR")));
        // Guards the comparison below, which would also pass if neither side had mirrored
        // anything.
        QVERIFY(saved != level);
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("TOOL"))), saved);
    }
};

// The moc include has to come after the class, because Q_OBJECT is used in a source file and the
// generated code needs the full definition.
PIMO_TEST_MAIN(FileDialogsTest)
#include "FileDialogsTest.moc"
