// The editor started away from its repository: pictures from a folder found
// at start-up (or none at all, without a box per item), a level named on the
// command line, and a file dropped on the window.

#include "EditorTestSupport.h"

#include "StartUp.h"
#include "controls/TImage.h"
#include "level/ItemKind.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QUrl>

using namespace pimo;
using namespace pimo::test;

namespace {

// The first four characters are the neighbour links, in the order up, right, down, left, so "0200"
// names screen 2 to the right. The rest holds items, which lets a test tell this screen from an
// empty one by its occupied slots.
const QByteArray kExampleScreen = "0200"
                                  "cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82";

} // namespace

// Each private slot builds its own EditorUnderTest, drives the real form and then reads three
// things: the form's state, the status text and the boxes recorded in Dialogs. Answers to
// questions are queued before the step that may ask them. Where a WorkFolder is used it is
// declared before the editor, so the editor is destroyed first. Work that the form puts off to the
// event loop is awaited with QTRY_COMPARE; direct calls are checked at once.
class StartAnywhereTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest runs this after every test function and data row, even a failed one. ui::Mouse is
    // shared by all editors in the process, so a drag left over from a test that stopped halfway
    // would otherwise reach the next one.
    void cleanup() { ui::Mouse.IsDragging = false; }

    // ---- Pictures --------------------------------------------------------

    void aFolderFoundElsewhereGivesItemsTheirPictures() {
        WorkFolder folder(false); // no "Pic" where the editor runs
        EditorUnderTest editor;
        editor.Form->SetPictureFolder(QStringLiteral(PIMO_SOURCE_DIR "/Pic"));
        editor.Click(editor.Form->PaletteImages.at(ikSpider));
        // Slots count from 1, so the first item placed is in slot 1. The cast gives null if the
        // control is not a picture control, hence the check before it is used.
        auto* image = qobject_cast<ui::TImage*>(editor.Form->SlotControls[1]);
        QVERIFY(image != nullptr);
        QVERIFY(!image->IsPlaceholder());
        // Comparing with the size of the file itself shows that Spider.png was read, not just that
        // some picture is there.
        QCOMPARE(image->Picture().size(),
                 QImage(QStringLiteral(PIMO_SOURCE_DIR "/Pic/Spider.png")).size());
        QVERIFY(editor.Dialogs.Messages.isEmpty());
    }

    void withNoFolderItemsShowLettersWithoutAnyBox() {
        WorkFolder folder(false);
        EditorUnderTest editor;
        editor.Form->SetPictureFolder(QString());
        editor.Click(editor.Form->PaletteImages.at(ikSpider));
        editor.Click(editor.Form->PaletteImages.at(ikBat));
        // Tab indexes count from 0 while screens count from 1: tabRect(1) is screen 2. Leaving
        // screen 1 and coming back makes the editor show its items a second time, which must not
        // raise a box either.
        editor.Click(editor.Form->TabScreen->TabBar(), Qt::LeftButton,
                     editor.Form->TabScreen->TabBar()->tabRect(1).center());
        editor.Click(editor.Form->TabScreen->TabBar(), Qt::LeftButton,
                     editor.Form->TabScreen->TabBar()->tabRect(0).center());
        QCOMPARE(editor.Form->CurrentScreen, 1);
        for (int slot : {1, 2}) {
            auto* image = qobject_cast<ui::TImage*>(
                editor.Form->SlotControls[static_cast<std::size_t>(slot)]);
            QVERIFY(image != nullptr);
            QVERIFY(image->IsPlaceholder());
        }
        // The recorded messages are joined into the failure text, so a failing run shows which box
        // came up.
        QVERIFY2(editor.Dialogs.Messages.isEmpty(), qPrintable(editor.Dialogs.Messages.join('\n')));
    }

    // With a "Pic" folder that lacks a file, the box naming it still comes.
    void aFileMissingFromTheFolderIsStillNamed() {
        WorkFolder folder(false);
        folder.MakeFolder(QStringLiteral("pictures"));
        EditorUnderTest editor;
        editor.Form->SetPictureFolder(folder.Path(QStringLiteral("pictures")));
        editor.Click(editor.Form->PaletteImages.at(ikSpider));
        // One click on one item must give exactly one box, and that box must hold the full path of
        // the file looked for.
        QCOMPARE(editor.Dialogs.Messages.size(), 1);
        QVERIFY(editor.Dialogs.Messages[0].contains(
            folder.Path(QStringLiteral("pictures/Spider.png"))));
    }

    // ---- The level on the command line -------------------------------------

    void aLevelOnTheCommandLineIsLoadedWithoutAQuestion() {
        WorkFolder folder;
        // Each line of the file is one screen: the example becomes screen 1 and "1000" becomes
        // screen 2.
        QVERIFY(
            WriteFile(folder.Path(QStringLiteral("castle.lvl")), FileOf({kExampleScreen, "1000"})));
        EditorUnderTest editor;
        editor.Form->LoadLevelFromCommandLine(QStringLiteral("castle.lvl"));
        QVERIFY(editor.Dialogs.Questions.isEmpty());
        QCOMPARE(editor.Form->FileNameEdit1->Text(), QStringLiteral("castle.lvl"));
        QCOMPARE(editor.Status(), QStringLiteral("File castle.lvl read."));
        // Screen 1 is on view, so it is encoded from what the form shows; screen 2 is not, so its
        // stored string is read.
        QCOMPARE(QByteArray::fromStdString(editor.Form->EncodeScreen()), kExampleScreen);
        QCOMPARE(QByteArray::fromStdString(editor.Form->Screens[2]), QByteArray("1000"));
    }

    void aMissingLevelLeavesTheEmptyLevelAndKeepsTheName() {
        WorkFolder folder;
        EditorUnderTest editor;
        editor.Form->LoadLevelFromCommandLine(QStringLiteral("new-level.lvl"));
        QCOMPARE(editor.Form->FileNameEdit1->Text(), QStringLiteral("new-level.lvl"));
        // A missing file is reported in the status bar only. That differs from a file that exists
        // but fails to read, which raises the error box.
        QCOMPARE(editor.Status(), QStringLiteral("File not found: new-level.lvl"));
        QCOMPARE(editor.Form->ItemSlots.OccupiedCount(), 0);
        QVERIFY(editor.Dialogs.Questions.isEmpty());
        QVERIFY(editor.Dialogs.Errors.isEmpty());
    }

    // Through the start-up itself: the load runs once the event loop does, and
    // a file that exists but cannot be read gives the error box.
    void aReadErrorAtStartShowsTheBoxAndLeavesTheEmptyLevel() {
        WorkFolder folder;
        EditorUnderTest editor;
        EditorCommandLine line;
        line.Level = "/proc/self/clear_refs"; // exists, and every read fails
        ui::StartEditor(*editor.Form, line);
        QCOMPARE(editor.Form->PictureFolder(), QStringLiteral("Pic"));
        // StartEditor returns before the level is read, so this has to keep the event loop turning
        // until the error arrives. The checks below rely on that wait: before it they would pass
        // without any load having been tried.
        QTRY_COMPARE(editor.Dialogs.Errors.size(), 1);
        QVERIFY2(editor.Dialogs.Errors[0].contains(QStringLiteral("clear_refs")),
                 qPrintable(editor.Dialogs.Errors[0]));
        QVERIFY(editor.Dialogs.Questions.isEmpty());
        QCOMPARE(editor.Form->FileNameEdit1->Text(), QStringLiteral("/proc/self/clear_refs"));
        QCOMPARE(editor.Form->ItemSlots.OccupiedCount(), 0);
        QCOMPARE(QByteArray::fromStdString(editor.Form->Screens[1]), QByteArray("0000"));
    }

    // ---- Dropping a file on the window --------------------------------------

    void aDroppedFileGoesIntoTheFieldAndLoadAsks_data() {
        // QTest calls the _data function first and then runs the test once per row. Column names
        // and types must match the QFETCH lines, which is why the answer travels as int and is
        // cast back to TModalResult.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("ontoTheField");
        QTest::newRow("yes") << int(ui::mrYes) << true << false;
        QTest::newRow("no") << int(ui::mrNo) << false << false;
        QTest::newRow("onto the name field") << int(ui::mrYes) << true << true;
    }
    void aDroppedFileGoesIntoTheFieldAndLoadAsks() {
        QFETCH(int, answer);
        QFETCH(bool, loaded);
        QFETCH(bool, ontoTheField);
        WorkFolder folder;
        const QString path = folder.Path(QStringLiteral("dropped.lvl"));
        QVERIFY(WriteFile(path, FileOf({kExampleScreen})));
        EditorUnderTest editor;
        // Queued before the drop, because the question may come as soon as events are handled.
        editor.Dialogs.Answers.push_back(static_cast<ui::TModalResult>(answer));

        // The events keep only a pointer to this object, so it must outlive both of them.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // QLineEdit has drop handling of its own, so the row that aims at the field checks that a
        // file dropped there still takes the same road as one dropped on the window.
        QWidget* target = ontoTheField ? static_cast<QWidget*>(editor.Form->FileNameEdit1->Edit())
                                       : editor.Form.get();
        // Positions are relative to the widget that receives the event, so the small field needs a
        // point of its own.
        const QPointF at = ontoTheField ? QPointF(20, 10) : QPointF(700, 500);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(editor.Form->FileNameEdit1->Text(), path);
        // The path is in the field as soon as the drop returns, but the question may need another
        // turn of the event loop.
        QTRY_COMPARE(editor.Dialogs.Questions.size(), 1);
        QVERIFY(editor.Dialogs.Questions[0].startsWith(QStringLiteral("Load file: ")));
        QCOMPARE(editor.Form->ItemSlots.OccupiedCount() > 0, loaded);
        // Answered No, the field names the level's file again.
        QCOMPARE(editor.Form->FileNameEdit1->Text(),
                 loaded ? path : QStringLiteral("DSK\\RIRIZE-L01"));
    }

    // A dropped file or a level on the command line that is no level file
    // at all is refused with one message naming it: the field and the level
    // stay as they were, and nothing is asked. Load itself reads what it is
    // given, as designed.
    void aFileThatIsNoLevelIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QByteArray picture;
        {
            // A failed QVERIFY leaves the _data function at once, so no row is added when the
            // picture cannot be opened.
            QFile bat(QStringLiteral(PIMO_SOURCE_DIR "/Pic/Bat.png"));
            QVERIFY(bat.open(QIODevice::ReadOnly));
            picture = bat.readAll();
        }
        QTest::newRow("a picture") << "Bat.png" << picture << "it is a PNG picture";
        QTest::newRow("a NUL byte") << "data.bin"
                                    << QByteArray("0000\r\n00\0"
                                                  "00\r\n",
                                                  13)
                                    << "line 2 holds a NUL byte";
        // One byte over the limit of 4096, on a last line that has no line ending.
        QTest::newRow("a line of 4,097 bytes")
            << "long.lvl" << QByteArray("0000\r\n") + QByteArray(4097, 'W')
            << "line 2 is longer than 4096 bytes";
    }
    void aFileThatIsNoLevelIsRefused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        WorkFolder folder;
        const QString path = folder.Path(name);
        QVERIFY(WriteFile(path, bytes));
        // Both values go into one arg() call, so a percent sign in the path cannot be taken for a
        // place marker.
        const QString message =
            QStringLiteral("File %1 is not a level file: %2. Nothing was loaded.").arg(path, why);
        for (const QString& road : {QStringLiteral("drop"), QStringLiteral("command line")}) {
            EditorUnderTest editor;
            ui::TPimoEditor& f = *editor.Form;
            f.ImageItemClick(f.PaletteImages.at(ikSpider));
            f.FileNameEdit1->SetText(QStringLiteral("kept.lvl"));
            const ScreenStrings before = f.Screens;
            // The spider just placed is on the screen on view and may not be in Screens yet, so
            // the shown screen and the stored ones are both kept for comparison.
            const std::string screen = f.EncodeScreen();
            // Were a question asked, this Yes would let the load go on and the checks below would
            // fail.
            editor.Dialogs.Answers.push_back(ui::mrYes);
            if (road == QStringLiteral("drop")) {
                QMimeData data;
                data.setUrls({QUrl::fromLocalFile(path)});
                QDragEnterEvent enter(QPoint(700, 500), Qt::CopyAction, &data, Qt::LeftButton,
                                      Qt::NoModifier);
                QCoreApplication::sendEvent(&f, &enter);
                QDropEvent drop(QPointF(700, 500), Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier);
                QCoreApplication::sendEvent(&f, &drop);
                QVERIFY(drop.isAccepted());
                QTRY_COMPARE(editor.Dialogs.Messages.size(), 1);
            } else {
                // Runs to its end before returning, so unlike the drop its message is checked
                // without waiting.
                f.LoadLevelFromCommandLine(path);
                QCOMPARE(editor.Dialogs.Messages.size(), 1);
            }
            QCOMPARE(editor.Dialogs.Messages[0], message);
            QVERIFY(editor.Dialogs.Questions.isEmpty());
            QVERIFY(editor.Dialogs.Errors.isEmpty());
            QCOMPARE(f.FileNameEdit1->Text(), QStringLiteral("kept.lvl"));
            QVERIFY(f.Screens == before);
            QCOMPARE(f.EncodeScreen(), screen);
            QCOMPARE(f.ItemSlots[1].Kind, int(ikSpider));
        }
        // The Load button asks and reads the file as it always did.
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(path);
        editor.Dialogs.Answers.push_back(ui::mrYes);
        editor.Form->BitBtnLoadClick();
        QCOMPARE(editor.Dialogs.Questions.size(), 1);
        QVERIFY(!(editor.Form->Screens == ScreenStrings()));
    }

    void dragsWithoutAFileAreRefused() {
        EditorUnderTest editor;
        QMimeData data;
        data.setText(QStringLiteral("just text"));
        QDragEnterEvent enter(QPoint(700, 500), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // Cleared by hand, so the flag can be set afterwards only if something accepted the drag.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(editor.Form.get(), &enter);
        QVERIFY(!enter.isAccepted());
    }
};

// QTEST_MAIN supplies main(). The .moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(StartAnywhereTest)
#include "StartAnywhereTest.moc"
