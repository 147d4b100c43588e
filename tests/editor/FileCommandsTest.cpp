// Save, Load, ASM-Export and Show, driven through the window's own buttons,
// with the questions answered by the scripted dialogs.
#include "EditorTestSupport.h"

#include "level/HexDigit.h"
#include "level/ItemKind.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include <unistd.h>

#include <vector>

using namespace pimo;
using namespace pimo::test;

namespace {

// A two-screen level whose first screen needs two TEXT lines: screen 1 links
// right to screen 2 and holds three wall rows and ten items (43 characters);
// screen 2 links left back to screen 1 and holds a full third wall row and a snake.
const QByteArray kTwoTextLineScreen = "0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82";
// In an encoded screen the first four digits are the neighbours: the second is the right one, the
// fourth the left one. Then come the wall rows c, k and d, whose digits in these strings add up to
// 32 columns, and then items as kind, row, column. Digits go on past 9 with letters, so A is 10
// and W is 32. Here dW is a full row, and f9K is the snake at row 9, column 20.
const QByteArray kSnakeScreen = "0001c0Wk0WdWf9K";
// An empty screen with the start-up colours.
const QByteArray kEmptyEncoded = "0000c0Wk0Wd0W";
// The name as it is typed, with a backslash. Messages and the status line repeat this form, while
// the file itself is found under the path with a slash below, so a test needs the first to compare
// texts and the second to read the disk.
const QString kDefaultName = QStringLiteral("DSK\\RIRIZE-L01");
const QString kDefaultPath = QStringLiteral("DSK/RIRIZE-L01");

QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// One character for one number, as the level strings use it. HexDigit goes beyond 15 here: the
// tests pass column numbers and wall widths up to 32.
QByteArray Digit(int value) {
    return QByteArray(1, HexDigit(value));
}

// Every file and folder of the working folder with its content, the link to
// the pictures left out: what a failed command must leave as it was.
QMap<QString, QByteArray> Snapshot(const WorkFolder& folder) {
    // The map sorts its entries by path, so two snapshots compare equal whatever order the folder
    // is walked in.
    QMap<QString, QByteArray> entries;
    const QDir root(folder.Path());
    // Hidden entries are asked for because an export with an empty name writes a file called .asm,
    // and because a leftover temporary file could have a name that starts with a dot. Without the
    // flag such a file would go unseen.
    QDirIterator it(folder.Path(),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        // A folder has no content to read, so a fixed marker stands for it. It still gets an
        // entry, so a folder that appears, vanishes or turns into a file changes the snapshot.
        entries[root.relativeFilePath(info.filePath())] =
            info.isDir() ? QByteArray("<folder>") : ReadFile(info.filePath());
    }
    return entries;
}

// A screen as the encoder writes it: neighbours "0000", the given wall rows
// and `spiders` spiders, each at its own cell.
QByteArray EncodedWithSpiders(const QByteArray& wallRows, int spiders) {
    // Eight spiders fill a row, three columns apart, starting at row 2, column 2. Spider 0 gives
    // e22, spider 7 gives e2N (column 23), and spider 8 starts the next row with e32. Each adds
    // three characters, which lets a caller reach an exact length by choosing the wall rows: 4 + 8
    // + 9 * 3 = 39.
    QByteArray text = "0000" + wallRows;
    for (int i = 0; i < spiders; ++i)
        text += "e" + Digit(2 + i / 8) + Digit(2 + 3 * (i % 8));
    return text;
}

// Twenty distinct screens as the encoder writes them, plus extras for a 21st line and beyond.
QByteArray NumberedScreen(int k) {
    // The number is the column of one spider in row 1, so a screen that ends up in the wrong place
    // is noticed. Screen 3 ends in e13, screen 21 in e1L. The string has to be what the encoder
    // gives back, since the tests compare it with a fresh encoding of the screen on view.
    return "0000c0Wk0Wd0We1" + Digit(k);
}

void ClickSave(EditorUnderTest& e) {
    e.Click(e.Form->BitBtnSave);
}
void ClickExport(EditorUnderTest& e) {
    e.Click(e.Form->BitBtnAsm);
}
void ClickShow(EditorUnderTest& e) {
    e.Click(e.Form->BitBtnShow);
}

// Takes a spider from the palette (it lands at column 15, row 7) and drags it to the cell.
void PlaceSpiderAt(EditorUnderTest& e, int col, int row) {
    // A cell is 40 pixels wide and high. The spider's cell (15,7) has its corner at (560,240), and
    // the grip lies 40 pixels further in each direction, at (600,280). Moving the pointer by whole
    // cells moves the spider by as many: for column 5, row 5 the drag goes by (-400,-80) and ends
    // at (200,200).
    e.ClickPalette(ikSpider);
    const QPoint grip(14 * 40 + 40, 6 * 40 + 40);
    e.Drag(grip, grip + QPoint((col - 15) * 40, (row - 7) * 40));
}

// Looks at the slots of the screen on view, not at the stored strings, so a caller has to bring
// the right tab to the front first. Slots count from 1. The slot number does not matter, because
// the order of items may differ between two ways of building the same screen.
bool HasItemAt(const ui::TPimoEditor& f, int kind, int col, int row) {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = f.ItemSlots[slot];
        if (s.Kind == kind && s.Col == col && s.Row == row)
            return true;
    }
    return false;
}

// The order of the fields matters: the places are built from a plain list of screen, column and
// row.
struct SpiderPlace {
    int Screen, Col, Row;
};

// Edits all 20 screens. The odd ones are edited by hand: a spider dragged to
// a cell of its own, and on some a wall, the water bar, a colour or a
// neighbour. The even ones get a string loaded onto the screen, with a right
// neighbour and a wall of their own width. Ends on screen 1 with a bat added
// since it was last stored, so Save has an unstored edit to store. Returns
// where the spiders went.
std::vector<SpiderPlace> EditTwentyScreens(EditorUnderTest& e) {
    ui::TPimoEditor& f = *e.Form;
    std::vector<SpiderPlace> spiders;
    for (int k = 1; k <= 20; ++k) {
        e.ClickTab(k);
        // Even screens come in as a string. For screen 4 it is 0500, c4S, k0W, d0W, d64 and s00:
        // right neighbour 5, a wall of 4 columns with 28 free ones after it, two empty rows, an
        // item of kind d at row 6, column 4, and the water bar. Screen 20 gets 0 as its right
        // neighbour, as there is no screen 21.
        if (k % 2 == 0) {
            QByteArray text = "0" + Digit(k < 20 ? k + 1 : 0) + "00" + "c" + Digit(k) +
                              Digit(32 - k) + "k0Wd0W" + "d" + Digit(2 + k % 10) + Digit(k);
            // s00 is the water bar in the string. Together with the palette's water on screens 1,
            // 5, 9, 13 and 17 this gives the rule the load test checks: water where k % 4 is 0 or
            // 1.
            if (k % 4 == 0)
                text += "s00";
            f.LoadScreen(text.toStdString());
            continue;
        }
        // The column grows with the screen number, from 3 to 21, and the row stays between 2 and
        // 10, so no two spiders share a place and a mix-up of screens shows. Screen 11 has its
        // spider at column 13, row 4.
        const SpiderPlace place{k, 2 + k, 2 + k % 9};
        PlaceSpiderAt(e, place.Col, place.Row);
        spiders.push_back(place);
        if (k % 3 == 1)
            e.ClickPalette(ikWall);
        if (k % 4 == 1)
            e.ClickPalette(ikWater);
        if (k % 3 == 0)
            f.ColorBox3->UserSelect(k % 15);
        // Links from odd screens to the even one after them: 3 and 11 downwards, 7 to the right.
        // The even screens' own strings name no link back, so a link back found there later was
        // added by the window.
        if (k == 3 || k == 11)
            f.cbNeigbourDown->UserSelect(k + 1);
        if (k == 7)
            f.cbNeigbourRight->UserSelect(k + 1);
    }
    // Going back to tab 1 stores screen 20, the last one edited. The bat then goes on screen 1 and
    // stays at the palette's spot, away from the spider at column 3, row 3, so the two can be told
    // apart.
    e.ClickTab(1);
    e.ClickPalette(ikBat);
    return spiders;
}

} // namespace

// In the tests here the working folder is declared before the editor. C++ destroys locals in
// reverse order, so the editor is gone before its folder is, and the relative names in the file
// field refer to that folder for the editor's whole life. Keep this order in new tests.
class FileCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test function and each of its data rows. The clipboard belongs to the
    // application, not to one editor, so a text copied by an earlier test could otherwise pass for
    // the one a later test expects.
    void init() { QGuiApplication::clipboard()->clear(); }

    // ---- Save and Load together ------------------------------------------

    // Edit, save, quit, start again, load: every screen is back, on view as well as in the level.
    void twentyEditedScreensSurviveSaveQuitAndLoad() {
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        ScreenStrings saved;
        std::vector<SpiderPlace> spiders;
        {
            // The inner block ends the first editor, which stands for quitting. What the second
            // editor shows can then come only from the file, not from the first one's memory. The
            // copies in saved and spiders outlive the block for the comparison.
            EditorUnderTest editor;
            spiders = EditTwentyScreens(editor);
            QVERIFY(HasItemAt(*editor.Form, ikBat, 15, 7));
            // Taken before Save, while the bat is only on view. The comparison after Save then
            // proves that Save stored the screen on view first, as the string stored earlier had
            // no bat.
            const std::string screen1BeforeSave = editor.Form->EncodeScreen();
            ClickSave(editor);
            QVERIFY2(editor.Dialogs.Errors.isEmpty(), qPrintable(editor.Dialogs.Errors.join('\n')));
            QCOMPARE(editor.Status(), QStringLiteral("File DSK\\RIRIZE-L01 saved."));
            saved = editor.Form->Screens;
            QCOMPARE(saved[1], screen1BeforeSave);
            QByteArrayList lines;
            for (int k = 1; k <= 20; ++k) {
                // Guards the test itself: a screen left at 0000 would survive the round trip
                // without proving anything.
                QVERIFY2(saved[k] != "0000",
                         qPrintable(QStringLiteral("screen %1 was not edited").arg(k)));
                lines << Bytes(saved[k]);
            }
            // The expected file is built from the stored strings, one line per screen in order,
            // and compared byte for byte, line ends included.
            QCOMPARE(ReadFile(folder.Path(kDefaultPath)), FileOf(lines));
        }
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        ClickLoad(editor);
        QVERIFY2(editor.Dialogs.Errors.isEmpty(), qPrintable(editor.Dialogs.Errors.join('\n')));
        QCOMPARE(editor.Status(), QStringLiteral("File DSK\\RIRIZE-L01 read."));
        QVERIFY(f.Screens == saved);
        QVERIFY(HasItemAt(f, ikBat, 15, 7));
        // Comparing the stored strings alone would only show that the lines were copied. Entering
        // each tab decodes its string onto the screen, and encoding that again must give the same
        // string, which tests both directions.
        for (int k = 1; k <= 20; ++k) {
            editor.ClickTab(k);
            QCOMPARE(f.CurrentScreen, k);
            QCOMPARE(Bytes(f.EncodeScreen()), Bytes(saved[k]));
            // Water was added with the palette where k % 4 is 1 and by the loaded string where it
            // is 0, so both ways must come back. Screen 2 has none, so a bar left on view from
            // screen 1 would show up here.
            QCOMPARE(f.ImageWaterBar->Visible(), k % 4 == 1 || k % 4 == 0);
        }
        for (const SpiderPlace& place : spiders) {
            editor.ClickTab(place.Screen);
            QVERIFY2(HasItemAt(f, ikSpider, place.Col, place.Row),
                     qPrintable(QStringLiteral("spider of screen %1").arg(place.Screen)));
        }
        editor.ClickTab(3);
        QCOMPARE(f.cbNeigbourDown->ItemIndex(), 4);
        QCOMPARE(f.ColorBox3->ItemIndex(), 3);
        editor.ClickTab(4);
        // The string loaded for screen 4 begins with 0500, which names only the right neighbour.
        // The 3 shown here therefore has to come from screen 3's link down to 4.
        QCOMPARE(f.cbNeigbourUp->ItemIndex(), 3); // the reverse link, saved with the level
        // Visiting every screen changed nothing: the level is as it was saved.
        QVERIFY(f.Screens == saved);
    }

    // ---- Save ------------------------------------------------------------

    void saveWritesUpToTheScreenShown_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("withSpider");
        QTest::addColumn<QByteArray>("shownEncoded");
        // Even the untouched screen 1 is written in its full form of 13 characters and not as
        // 0000, because Save encodes what is on view.
        QTest::newRow("screen 1 untouched") << 1 << false << kEmptyEncoded;
        QTest::newRow("screen 7 untouched") << 7 << false << kEmptyEncoded;
        QTest::newRow("screen 7 with a spider") << 7 << true << kEmptyEncoded + "e7F";
        QTest::newRow("screen 20 with a spider") << 20 << true << kEmptyEncoded + "e7F";
    }
    // The screen on view is stored fresh, even when empty, and ends the file;
    // the screens between that were never stored are "0000" lines.
    void saveWritesUpToTheScreenShown() {
        QFETCH(int, screen);
        QFETCH(bool, withSpider);
        QFETCH(QByteArray, shownEncoded);
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        editor.ClickTab(screen);
        if (withSpider)
            editor.ClickPalette(ikSpider);
        ClickSave(editor);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(editor.Status(), QStringLiteral("File DSK\\RIRIZE-L01 saved."));
        QByteArrayList lines;
        // Leaving tab 1 for another one stores screen 1, so its line is the full empty screen,
        // while the screens jumped over keep 0000. For screen 7 the file has seven lines: the
        // empty screen, five times 0000, then screen 7. For screen 1 the loop adds nothing.
        for (int k = 1; k < screen; ++k)
            lines << (k == 1 ? kEmptyEncoded : QByteArray("0000"));
        lines << shownEncoded;
        QCOMPARE(ReadFile(folder.Path(kDefaultPath)), FileOf(lines));
        QCOMPARE(Bytes(f.Screens[screen]), shownEncoded);
        for (int k = screen + 1; k <= 20; ++k)
            QCOMPARE(f.Screens[k], std::string("0000"));
    }

    void saveWithAnEmptyNameWritesNothing() {
        WorkFolder folder;
        EditorUnderTest editor;
        editor.ClickPalette(ikSpider);
        editor.Form->FileNameEdit1->SetText(QString());
        const auto before = Snapshot(folder);
        ClickSave(editor);
        QCOMPARE(Snapshot(folder), before);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        // With no error box, the status line is the one place where the user learns that nothing
        // was written. The test leaves the wording open and only rules out an empty line, a plain
        // Ok and a report of success.
        QVERIFY(!editor.Status().isEmpty());
        QVERIFY(editor.Status() != QStringLiteral("Ok"));
        QVERIFY(!editor.Status().contains(QStringLiteral("saved.")));
    }

    // A write that fails leaves every file as it was, leaves no temporary
    // file behind, names the file and the reason, and reports no success.
    void failedWritesLeaveTheFilesAlone_data() {
        QTest::addColumn<bool>("exportIt");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("namedFile");
        QTest::addColumn<QString>("reason");
        const QString noDsk =
            QStringLiteral("Folder DSK does not exist: create it or pick another file name.");
        const QString noFolder =
            QStringLiteral("Folder NOPE does not exist: create it or pick another file name.");
        const QString notFolder = QStringLiteral("Not a directory");
        const QString isFolder = QStringLiteral("Is a directory");
        // Save and ASM-Export go through the same cases. The export adds .asm to the typed name,
        // so the obstacle has to be put at that name: for Save the folder in the way is OUT, for
        // the export OUT.asm.
        for (const bool exportIt : {false, true}) {
            const char* command = exportIt ? "ASM-Export" : "Save";
            const QString ext = exportIt ? QStringLiteral(".asm") : QString();
            QTest::addRow("%s, default name, no DSK folder", command)
                << exportIt << kDefaultName << QString() << kDefaultName + ext << noDsk;
            // The file LEVEL in the working folder has the same base name as the target. The
            // snapshot would show it changed if the missing folder were simply dropped from the
            // name.
            QTest::addRow("%s, missing folder", command)
                << exportIt << QStringLiteral("NOPE\\LEVEL") << QStringLiteral("old file LEVEL")
                << QStringLiteral("NOPE\\LEVEL") + ext << noFolder;
            QTest::addRow("%s, folder is a file", command)
                << exportIt << QStringLiteral("PLAIN\\LEVEL") << QStringLiteral("file PLAIN")
                << QStringLiteral("PLAIN\\LEVEL") + ext << notFolder;
            // The setup text is read by the test below: what follows the word folder is the name
            // of the folder to make. A new kind of setup needs its own branch there, as an unknown
            // text prepares nothing.
            QTest::addRow("%s, target is a folder", command)
                << exportIt << QStringLiteral("OUT") << QStringLiteral("folder OUT") + ext
                << QStringLiteral("OUT") + ext << isFolder;
            QTest::addRow("%s, read-only folder and file", command)
                << exportIt << QStringLiteral("RO/LEVEL") << QStringLiteral("read-only RO")
                << QStringLiteral("RO/LEVEL") + ext << QStringLiteral("is read-only.");
            // Refused by its mode bits, for root too, although its folder is writable.
            QTest::addRow("%s, read-only file", command)
                << exportIt << QStringLiteral("LEVEL") << QStringLiteral("read-only file") + ext
                << QStringLiteral("LEVEL") + ext
                << QStringLiteral("LEVEL") + ext + QStringLiteral(" is read-only.");
        }
    }
    void failedWritesLeaveTheFilesAlone() {
        QFETCH(bool, exportIt);
        QFETCH(QString, field);
        QFETCH(QString, setup);
        QFETCH(QString, namedFile);
        QFETCH(QString, reason);
        // Root may write in spite of the mode bits, so under root a read-only folder would not
        // stop the write and this row would test nothing. The step stands before any file is made.
        if (setup == QStringLiteral("read-only RO"))
            PIMO_RUN_UNPRIVILEGED_UNDER_ROOT();
        WorkFolder folder;
        const QByteArray old = FileOf({kTwoTextLineScreen, kSnakeScreen});
        if (setup == QStringLiteral("old file LEVEL")) {
            QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), old));
        } else if (setup == QStringLiteral("file PLAIN")) {
            QVERIFY(WriteFile(folder.Path(QStringLiteral("PLAIN")), old));
        } else if (setup.startsWith(QStringLiteral("folder "))) {
            // The prefix "folder " has 7 characters, so "folder OUT.asm" leaves OUT.asm. The file
            // put inside keeps the folder from being empty: an empty one could be removed or
            // replaced without an error, and the content also shows in the snapshot.
            const QString target = setup.mid(7);
            folder.MakeFolder(target);
            QVERIFY(WriteFile(folder.Path(target + QStringLiteral("/inside")), old));
        } else if (setup.startsWith(QStringLiteral("read-only file"))) {
            // The text "read-only file" has 14 characters, and what is left is the extension:
            // nothing for Save, which gives LEVEL, or .asm for the export, which gives LEVEL.asm.
            const QString target = folder.Path(QStringLiteral("LEVEL") + setup.mid(14));
            QVERIFY(WriteFile(target, old));
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
        } else if (setup == QStringLiteral("read-only RO")) {
            folder.MakeFolder(QStringLiteral("RO"));
            const QString target =
                folder.Path(QStringLiteral("RO/LEVEL") + (exportIt ? ".asm" : ""));
            QVERIFY(WriteFile(target, old));
            // A writable file in a read-only folder is written in place: this
            // one can be neither replaced nor written.
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
            // The folder loses its write permission last, since the file inside could not be
            // created after that. Read and execute stay, because the snapshot has to list the
            // folder and open the file.
            QVERIFY(QFile::setPermissions(folder.Path(QStringLiteral("RO")),
                                          QFile::ReadOwner | QFile::ExeOwner));
        }
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Leaves an edit on screen 2 that is not stored yet, so the end of the test can tell
        // whether the command stored it although the write failed.
        editor.ClickTab(2);
        editor.ClickPalette(ikSpider);
        f.FileNameEdit1->SetText(field);
        // A known text in the status line, so that the message found afterwards is certain to come
        // from the command. The snapshot is taken after the edits and just before the click, so it
        // covers the command alone.
        f.SetStatus(QStringLiteral("before"));
        const auto before = Snapshot(folder);

        if (exportIt)
            ClickExport(editor);
        else
            ClickSave(editor);

        const auto after = Snapshot(folder);
        // The folder becomes writable again before the first comparison. A failed QCOMPARE returns
        // from the function at once, and a folder still read-only could not be emptied when the
        // test cleans up. Giving back the permission changes no content, so the snapshot taken
        // above stays valid.
        if (setup == QStringLiteral("read-only RO"))
            QFile::setPermissions(folder.Path(QStringLiteral("RO")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(after, before);
        QCOMPARE(editor.Dialogs.Errors.size(), 1);
        QVERIFY2(editor.Dialogs.Errors[0].contains(namedFile),
                 qPrintable(editor.Dialogs.Errors[0]));
        QVERIFY2(editor.Dialogs.Errors[0].contains(reason), qPrintable(editor.Dialogs.Errors[0]));
        // The status line tells of the failure, not of an earlier success.
        QCOMPARE(editor.Status(), editor.Dialogs.Errors[0]);
        QCOMPARE(editor.Dialogs.Messages, QStringList());
        // The screen on view was stored before the write was tried.
        QCOMPARE(Bytes(f.Screens[2]), kEmptyEncoded + "e7F");
        QCOMPARE(f.CurrentScreen, 2);
    }

    // ---- Load ------------------------------------------------------------

    void loadSplitsLines_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QByteArray>("shown");
        // Both strings are in the form the encoder writes, so the same text serves as the line in
        // the file, as the stored string and as the fresh encoding of the screen on view.
        const QByteArray s1 = kTwoTextLineScreen;
        const QByteArray s2 = kSnakeScreen;
        QTest::newRow("CR LF") << s1 + "\r\n" + s2 + "\r\n" << QByteArrayList{s1, s2} << s1;
        QTest::newRow("LF") << s1 + "\n" + s2 + "\n" << QByteArrayList{s1, s2} << s1;
        QTest::newRow("CR") << s1 + "\r" + s2 + "\r" << QByteArrayList{s1, s2} << s1;
        QTest::newRow("mixed") << s1 + "\r" + s2 + "\n0000\r\n"
                               << QByteArrayList{s1, s2, "0000"} << s1;
        QTest::newRow("last line without line end")
            << s1 + "\r\n" + s2 << QByteArrayList{s1, s2} << s1;
        // Only CR followed directly by LF counts as one line end. In CR CR the first ends screen 1
        // and the second ends an empty line, so the snake moves to screen 3. The same holds for LF
        // CR, where the two come in the wrong order to be a pair.
        QTest::newRow("CR CR holds an empty line")
            << s1 + "\r\r" + s2 << QByteArrayList{s1, "", s2} << s1;
        QTest::newRow("LF CR holds an empty line")
            << s1 + "\n\r" + s2 << QByteArrayList{s1, "", s2} << s1;
        // Ctrl-Z ends the text. What stands before it on its line is kept as a screen, here the
        // incomplete 0001c0W, and the rest of the file is dropped. With nothing before it, as in
        // the next row, the line does not count at all.
        QTest::newRow("Ctrl-Z inside a line") << s1 + "\r\n0001c0W\x1Ak0WdWf9K\r\n" + s2 + "\r\n"
                                              << QByteArrayList{s1, "0001c0W"} << s1;
        // The escape for Ctrl-Z ends its literal and the screen is added with a plus. Written in
        // one literal, the digits at the start of the screen would be taken as part of the hex
        // escape.
        QTest::newRow("Ctrl-Z at the start of a line") << s1 + "\r\n\x1A" + s2 + "\r\n"
                                                       << QByteArrayList{s1} << s1;
        QTest::newRow("Ctrl-Z first")
            << QByteArray("\x1A") + s1 << QByteArrayList{} << kEmptyEncoded;
        QTest::newRow("spaces and tabs are content") << s1 + "\r\n  " + s2 + "\t \r\n"
                                                     << QByteArrayList{s1, "  " + s2 + "\t "} << s1;
        QTest::newRow("bytes above 127 and control bytes")
            << s1 + "\r\n\xC3\xA9\xFF\x01\x7F\r\n"
            << QByteArrayList{s1, "\xC3\xA9\xFF\x01\x7F"} << s1;
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{} << kEmptyEncoded;
        // One empty line is a line: screen 1 becomes the empty string and not 0000. On view both
        // give the empty screen, which is why the expected encoding is the same as for an empty
        // file.
        QTest::newRow("a lone line end")
            << QByteArray("\r\n") << QByteArrayList{""} << kEmptyEncoded;
        QByteArrayList twenty;
        for (int k = 1; k <= 20; ++k)
            twenty << NumberedScreen(k);
        QTest::newRow("exactly 20 lines") << FileOf(twenty) << twenty << NumberedScreen(1);
        // Cutting the last two bytes takes away the final CR LF. The last line still counts, and
        // the file still has 20 lines and not 19.
        QTest::newRow("20 lines, the last without line end")
            << FileOf(twenty).chopped(2) << twenty << NumberedScreen(1);
        QTest::newRow("20 lines, then Ctrl-Z and more")
            << FileOf(twenty) + "\x1A" + FileOf({NumberedScreen(21)}) << twenty
            << NumberedScreen(1);
    }
    // Line k of the file is screen k, the rest "0000"; screen 1 is on view.
    void loadSplitsLines() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArrayList, lines);
        QFETCH(QByteArray, shown);
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        QVERIFY(WriteFile(folder.Path(kDefaultPath), file));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Puts something on the screen before the load. In the rows whose first screen is empty, a
        // spider still on view would show that the load did not clear it.
        editor.ClickPalette(ikSpider);
        ClickLoad(editor);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(editor.Dialogs.Messages, QStringList());
        // Where a Ctrl-Z hides lines, the status line says from which line on.
        const QMap<QString, int> hiddenAfter{
            {QStringLiteral("Ctrl-Z inside a line"), 2},
            {QStringLiteral("Ctrl-Z at the start of a line"), 2},
            {QStringLiteral("Ctrl-Z first"), 1},
            {QStringLiteral("20 lines, then Ctrl-Z and more"), 21}};
        // The row's name is the key, and a name not in the map gives 0, which means that nothing
        // was hidden. Renaming one of the four rows above therefore needs the same change in the
        // map, or the test expects the plain message.
        const int hidden = hiddenAfter.value(QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(editor.Status(), hidden == 0 ? QStringLiteral("File DSK\\RIRIZE-L01 read.")
                                              : QStringLiteral("File DSK\\RIRIZE-L01 read up to "
                                                               "the Ctrl-Z at line %1: the lines "
                                                               "after it are not read.")
                                                    .arg(hidden));
        // Checks all 20 screens, not only those in the file: screens past its last line must be
        // back at 0000, so nothing of the level edited before remains.
        for (int k = 1; k <= 20; ++k)
            QCOMPARE(Bytes(f.Screens[k]), k <= lines.size() ? lines[k - 1] : QByteArray("0000"));
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));
        QCOMPARE(Bytes(f.EncodeScreen()), shown);
    }

    // Whatever Load accepts, a later Save writes back as it was read when
    // the file already has CR LF line ends and screen 1 as the encoder writes it.
    void loadThenSaveWritesTheSameBytes_data() {
        QTest::addColumn<QByteArray>("file");
        // An empty last line is not the same as a screen never stored: the empty string is written
        // back as a line, while 0000 screens after the last one in use are left out.
        QTest::newRow("ends with an empty line") << FileOf({kTwoTextLineScreen, kSnakeScreen, ""});
        QTest::newRow("empty lines between") << FileOf({kTwoTextLineScreen, "", "", kSnakeScreen});
        QTest::newRow("bytes above 127")
            << FileOf({kTwoTextLineScreen, "0000\xC3\xA9\xFF\x80", "x\ty "});
        QTest::newRow("a very long line") << FileOf({kTwoTextLineScreen, QByteArray(5000, 'A')});
    }
    void loadThenSaveWritesTheSameBytes() {
        QFETCH(QByteArray, file);
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), file));
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        ClickLoad(editor);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        // The file is removed between Load and Save, so the bytes compared at the end can only be
        // those Save wrote, not the ones put there by the test.
        QVERIFY(QFile::remove(folder.Path(QStringLiteral("LEVEL"))));
        ClickSave(editor);
        QCOMPARE(editor.Status(), QStringLiteral("File LEVEL saved."));
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("LEVEL"))), file);
    }

    void moreThanTwentyLinesKeepTheFirstTwenty_data() {
        QTest::addColumn<QByteArray>("file");
        QByteArrayList twenty;
        for (int k = 1; k <= 20; ++k)
            twenty << NumberedScreen(k);
        QTest::newRow("21 lines") << FileOf(twenty + QByteArrayList{NumberedScreen(21)});
        QTest::newRow("21st line without line end") << FileOf(twenty) + NumberedScreen(21);
        QTest::newRow("20 lines and a blank one") << FileOf(twenty) + "\r\n";
        QTest::newRow("20 lines and a lone LF") << FileOf(twenty) + "\n";
        QTest::newRow("25 lines") << FileOf(
            twenty + QByteArrayList{NumberedScreen(21), NumberedScreen(22), NumberedScreen(23),
                                    NumberedScreen(24), NumberedScreen(25)});
    }
    // The error is shown, lines 1 to 20 are the level, screen 1 of the file is
    // on view (so the next tab change stores it, not an empty screen), and the
    // status line says the file was read only in part.
    void moreThanTwentyLinesKeepTheFirstTwenty() {
        QFETCH(QByteArray, file);
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        QVERIFY(WriteFile(folder.Path(kDefaultPath), file));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        editor.ClickTab(4);
        editor.ClickPalette(ikSpider);
        ClickLoad(editor);
        QCOMPARE(editor.Dialogs.Errors.size(), 1);
        QVERIFY2(editor.Dialogs.Errors[0].contains(kDefaultName),
                 qPrintable(editor.Dialogs.Errors[0]));
        QVERIFY2(editor.Dialogs.Errors[0].contains(QStringLiteral("20")),
                 qPrintable(editor.Dialogs.Errors[0]));
        QVERIFY2(
            editor.Status().startsWith(QStringLiteral("File DSK\\RIRIZE-L01 read only in part")),
            qPrintable(editor.Status()));
        for (int k = 1; k <= 20; ++k)
            QCOMPARE(Bytes(f.Screens[k]), NumberedScreen(k));
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));
        QCOMPARE(Bytes(f.EncodeScreen()), NumberedScreen(1));

        // Leaving tab 1 stores what is on view as screen 1. If the load had reported its error
        // before showing the file's first screen, this step would write the old screen over it.
        editor.ClickTab(2);
        QCOMPARE(Bytes(f.Screens[1]), NumberedScreen(1));
        QCOMPARE(Bytes(f.EncodeScreen()), NumberedScreen(2));
    }

    // Only Yes may drop the level. The other results, closing the box included, count as a
    // refusal. The answer travels as an int and is cast back where the dialog gets it.
    void loadAnsweredOtherThanYesChangesNothing_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(ui::mrNo);
        QTest::newRow("closed") << int(ui::mrCancel);
        QTest::newRow("no result") << int(ui::mrNone);
    }
    void loadAnsweredOtherThanYesChangesNothing() {
        QFETCH(int, answer);
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        QVERIFY(WriteFile(folder.Path(kDefaultPath), FileOf({kTwoTextLineScreen, kSnakeScreen})));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        editor.ClickPalette(ikBat);
        editor.ClickTab(3);
        editor.ClickPalette(ikSpider);
        f.SetStatus(QStringLiteral("before"));
        // The level and the screen on view are kept apart on purpose: the spider on screen 3 is
        // not stored yet, so it appears in the encoding but not in the strings. Comparing only one
        // of them could miss a loss in the other.
        const ScreenStrings level = f.Screens;
        const std::string shown = f.EncodeScreen();

        ClickLoad(editor, static_cast<ui::TModalResult>(answer));

        QCOMPARE(editor.Dialogs.Questions,
                 QStringList{QStringLiteral(
                     "Load file: Are you sure to drop current Level and load from file?")});
        QVERIFY(f.Screens == level);
        QCOMPARE(f.EncodeScreen(), shown);
        QCOMPARE(f.TabScreen->TabIndex(), 2);
        QCOMPARE(f.CurrentScreen, 3);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("3"));
        // A refusal leaves no message: the text set before the click is still there.
        QCOMPARE(editor.Status(), QStringLiteral("before"));
        QCOMPARE(editor.Dialogs.Errors, QStringList());
    }

    void loadOfNoFileReportsNotFound_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("makeDsk");
        QTest::addColumn<QString>("status");
        const QString notFound = QStringLiteral("File not found: ");
        QTest::newRow("missing file")
            << QStringLiteral("DSK\\NOFILE") << true << notFound + QStringLiteral("DSK\\NOFILE");
        // For Load, a missing folder is the same as a missing file: one line in the status and no
        // error box, unlike Save, which shows an error that names the folder.
        QTest::newRow("default name without DSK folder")
            << kDefaultName << false << notFound + kDefaultName;
        QTest::newRow("a folder") << QStringLiteral("DSK") << true
                                  << QStringLiteral("File DSK is a folder.");
        // With an empty name the message ends after the colon and the blank, as there is no name
        // to add.
        QTest::newRow("empty name") << QString() << true << notFound;
    }
    // The question comes first; then the status names the file and the level
    // being edited, the screen on view and the tab stay as they were.
    void loadOfNoFileReportsNotFound() {
        QFETCH(QString, field);
        QFETCH(bool, makeDsk);
        QFETCH(QString, status);
        WorkFolder folder;
        if (makeDsk)
            folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        editor.ClickPalette(ikBat);
        editor.ClickTab(3);
        editor.ClickPalette(ikSpider);
        f.FileNameEdit1->SetText(field);
        const ScreenStrings level = f.Screens;
        const std::string shown = f.EncodeScreen();

        ClickLoad(editor);

        // Exactly one question, asked although the file is not there. The existence of the file is
        // reported only after the user has agreed.
        QCOMPARE(editor.Dialogs.Questions.size(), 1);
        QCOMPARE(editor.Status(), status);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QVERIFY(f.Screens == level);
        QCOMPARE(f.EncodeScreen(), shown);
        QCOMPARE(f.TabScreen->TabIndex(), 2);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("3"));
    }

    // A file that exists but cannot be read: the error names the file and the
    // reason, and the level being edited stays as it was. The process's own
    // memory file is a regular file whose first bytes can never be read.
    void loadReadErrorKeepsTheLevel() {
        const QString unreadable = QStringLiteral("/proc/self/mem");
        // Without the Linux proc file system there is no such file, and the load would end as not
        // found instead of as a read error, so the test is skipped there.
        if (!QFileInfo(unreadable).isFile())
            PIMO_SKIP("no /proc/self/mem here: no regular file that cannot be read");
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        editor.ClickPalette(ikBat);
        editor.ClickTab(3);
        editor.ClickPalette(ikSpider);
        f.FileNameEdit1->SetText(unreadable);
        f.SetStatus(QStringLiteral("before"));
        const ScreenStrings level = f.Screens;
        const std::string shown = f.EncodeScreen();

        ClickLoad(editor);

        QCOMPARE(editor.Dialogs.Errors.size(), 1);
        QVERIFY2(editor.Dialogs.Errors[0].contains(unreadable),
                 qPrintable(editor.Dialogs.Errors[0]));
        // This is the system's text for the error EIO, which the read returns. It shows that the
        // reason given by the system reaches the user unchanged.
        QVERIFY2(editor.Dialogs.Errors[0].contains(QStringLiteral("Input/output error")),
                 qPrintable(editor.Dialogs.Errors[0]));
        QCOMPARE(editor.Status(), editor.Dialogs.Errors[0]);
        QVERIFY(f.Screens == level);
        QCOMPARE(f.EncodeScreen(), shown);
        QCOMPARE(f.TabScreen->TabIndex(), 2);
        QCOMPARE(f.CurrentScreen, 3);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("3"));
    }

    // Load from another tab ends on tab 1 with the file's screen 1 on view;
    // the tab change on the way stores nothing that outlives the load, and
    // runs no auto-return pass over the strings read (screen 1 links to
    // screen 4, which keeps its "0000").
    void loadFromTabSixEndsOnScreenOne() {
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        // Replaces the four neighbour digits and keeps the rest, so the screen has 4 as its left
        // neighbour. A pass that adds links back would write into screen 4, which the file holds
        // as 0000, so any such pass shows up there.
        const QByteArray linked = "0004" + kTwoTextLineScreen.mid(4);
        QVERIFY(WriteFile(folder.Path(kDefaultPath), FileOf({linked, kSnakeScreen, "", "0000"})));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        editor.ClickPalette(ikBat);
        editor.ClickTab(6);
        editor.ClickPalette(ikSpider);
        editor.ClickPalette(ikWater);
        // The player can be used on screen 1 but not on this one. Seeing it disabled here gives
        // the check after the load its meaning: the load has to enable it again.
        QVERIFY(!f.ImagePlayer->isEnabled());

        ClickLoad(editor);

        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(editor.Status(), QStringLiteral("File DSK\\RIRIZE-L01 read."));
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));
        QVERIFY(f.ImagePlayer->isEnabled());
        QCOMPARE(Bytes(f.Screens[1]), linked);
        QCOMPARE(Bytes(f.Screens[2]), kSnakeScreen);
        QCOMPARE(Bytes(f.Screens[3]), QByteArray());
        // Covers screen 4, which must have got no link back, and screen 6, whose spider and water
        // must not have been stored over the level just read.
        for (int k = 4; k <= 20; ++k)
            QCOMPARE(f.Screens[k], std::string("0000"));
        QCOMPARE(Bytes(f.EncodeScreen()), linked);
        QVERIFY(!f.ImageWaterBar->Visible());
    }

    // ---- A two-screen level: its file and its export ----------------------

    // Screen 1 loaded as a string, screen 2 built by hand and still being
    // edited: the level file is 62 bytes and the export 153.
    void twoScreenLevelFileAndExport() {
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Puts the string on view without storing it. The tab change after it encodes and stores
        // screen 1, and the next check shows that this gives the same 43 characters.
        f.LoadScreen(kTwoTextLineScreen.toStdString());
        editor.ClickTab(2);
        QCOMPARE(Bytes(f.Screens[1]), kTwoTextLineScreen);
        QCOMPARE(f.cbNeigbourLeft->ItemIndex(), 1); // the reverse link to screen 1
        // A wall from the palette, dragged into wall row 3 and widened to the full row.
        editor.ClickPalette(ikWall);
        // Pixels divided by 40 give the cells: x goes from 600 to 40, 14 columns to the left, and
        // y from 340 to 500, from row 9 to row 13. The drag with the right button then changes the
        // width: x = 1260 lies in column 32, the last one, so the wall spans the full row.
        editor.Drag(QPoint(600, 340), QPoint(40, 500));
        editor.Drag(QPoint(40, 580), QPoint(1260, 580), Qt::RightButton);
        QCOMPARE(editor.Status(), QStringLiteral("Wall 1 new Position: (1,13), width 32"));
        // A snake, dragged to column 20, row 9.
        editor.ClickPalette(ikSnake);
        // The drag goes by 200 and 80 pixels, which is 5 columns and 2 rows: from the palette's
        // spot at column 15, row 7 to column 20, row 9, encoded as f9K.
        editor.Drag(QPoint(580, 260), QPoint(780, 340));
        QCOMPARE(Bytes(f.EncodeScreen()), kSnakeScreen);
        // The wall and the snake are only on view so far. The stored string holds just the link
        // back to screen 1, added when tab 1 was left, so the file below proves that Save encodes
        // the screen on view.
        QCOMPARE(f.Screens[2], std::string("0001"));

        ClickSave(editor);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(editor.Status(), QStringLiteral("File DSK\\RIRIZE-L01 saved."));
        const QByteArray level = ReadFile(folder.Path(kDefaultPath));
        QCOMPARE(level, kTwoTextLineScreen + "\r\n" + kSnakeScreen + "\r\n");
        // 43 and 15 characters, each with a CR LF of 2 bytes: 45 + 17 = 62.
        QCOMPARE(level.size(), 62);

        ClickExport(editor);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(editor.Dialogs.Messages, QStringList());
        QCOMPARE(editor.Status(), QStringLiteral("Assembler File DSK\\RIRIZE-L01.asm exported."));
        const QByteArray exported = ReadFile(folder.Path(kDefaultPath + QStringLiteral(".asm")));
        // Screen 1 has 43 characters: 40 go on the first TEXT line, and the last item, k82, goes
        // on the second with the closing comma. Screen 2 has 15 and fits on one line with its
        // comma.
        QCOMPARE(exported, QByteArray("*      ROOM RIRIZE-L01\r\n"
                                      "*\r\n"
                                      "       TEXT '0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCS'\r\n"
                                      "       TEXT 'k82,'\r\n"
                                      "       TEXT '0001c0Wk0WdWf9K,'\r\n"
                                      "       BYTE 44\r\n"
                                      "\r\n"));
        QCOMPARE(exported.size(), 153);
        QCOMPARE(Bytes(f.Screens[2]), kSnakeScreen);
    }

    // ---- ASM-Export ------------------------------------------------------

    void exportSplitsLongScreens_data() {
        QTest::addColumn<QByteArrayList>("level");
        QTest::addColumn<QByteArrayList>("textLines");
        QTest::addColumn<QString>("cut");
        // Opens the quote but does not close it. The rows add the closing quote themselves, with
        // the comma before it on the last line of a screen, so they show where the comma falls.
        const auto text = [](const QByteArray& chars) { return "       TEXT '" + chars; };
        // The lengths come from 4 neighbour digits, the wall rows and 3 characters for each
        // spider: 4 + 8 + 27 = 39, and 4 + 10 + 66 = 80. The wall rows are chosen so that the
        // encoder writes them the same way again, since screen 1 is encoded afresh for the export.
        // The check below stops the data function if a length is off.
        const QByteArray s39 = EncodedWithSpiders("cWk0Wd0W", 9);
        const QByteArray s40 = EncodedWithSpiders("c0Wk0Wd0W", 9);
        const QByteArray s41 = EncodedWithSpiders("c11Uk0Wd0W", 9);
        const QByteArray s80 = EncodedWithSpiders("c11Uk0Wd0W", 22);
        const QByteArray s81 = EncodedWithSpiders("cWk0Wd0W", 23);
        QVERIFY(s39.size() == 39 && s40.size() == 40 && s41.size() == 41 && s80.size() == 80 &&
                s81.size() == 81);
        QTest::newRow("39") << QByteArrayList{s39} << QByteArrayList{text(s39 + ",'")} << QString();
        // With 40 characters the first line is full and the comma no longer fits, so it gets a
        // second TEXT line of its own. With 39 the comma is the 40th character.
        QTest::newRow("40") << QByteArrayList{s40} << QByteArrayList{text(s40 + "'"), text(",'")}
                            << QString();
        QTest::newRow("41") << QByteArrayList{s41}
                            << QByteArrayList{text(s41.left(40) + "'"), text(s41.right(1) + ",'")}
                            << QString();
        QTest::newRow("80") << QByteArrayList{s80}
                            << QByteArrayList{text(s80.left(40) + "'"), text(s80.right(40) + ",'")}
                            << QString();
        // The 81st character is dropped and the comma still closes the screen, so the second line
        // has 40 characters of the screen and the comma.
        QTest::newRow("81") << QByteArrayList{s81}
                            << QByteArrayList{text(s81.left(40) + "'"),
                                              text(s81.mid(40, 40) + ",'")}
                            << QStringLiteral("screen 1 ");
        const QByteArray long3 = QByteArray(85, 'Z');
        // The empty screen 2 becomes a line with only the comma, so the screens after it keep
        // their place. Screens 1 and 3 are both cut to 80, and the expected text ends with a blank
        // after the last number, so a longer list would not match.
        QTest::newRow("81 on screen 1, 85 on screen 3")
            << QByteArrayList{s81, "", long3}
            << QByteArrayList{text(s81.left(40) + "'"), text(s81.mid(40, 40) + ",'"), text(",'"),
                              text(long3.left(40) + "'"), text(long3.mid(40, 40) + ",'")}
            << QStringLiteral("screens 1, 3 ");
    }
    // One TEXT line up to 39 characters, two from 40 on; past 80 the rest is
    // cut, and then the status line and a message say which screens.
    void exportSplitsLongScreens() {
        QFETCH(QByteArrayList, level);
        QFETCH(QByteArrayList, textLines);
        QFETCH(QString, cut);
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), FileOf(level)));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        ClickLoad(editor);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(Bytes(f.EncodeScreen()), level[0]); // screen 1 is stored as it was read

        ClickExport(editor);

        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("LEVEL.asm"))),
                 "*      ROOM LEVEL\r\n*\r\n" + FileOf(textLines) + "       BYTE 44\r\n\r\n");
        if (cut.isEmpty()) {
            QCOMPARE(editor.Status(), QStringLiteral("Assembler File LEVEL.asm exported."));
            QCOMPARE(editor.Dialogs.Messages, QStringList());
        } else {
            QVERIFY2(
                editor.Status().startsWith(QStringLiteral("Assembler File LEVEL.asm exported")),
                qPrintable(editor.Status()));
            QVERIFY2(editor.Status().contains(cut), qPrintable(editor.Status()));
            // The message box must say the same as the status line. A cut export still counts as
            // done, so this is a message and not an error.
            QCOMPARE(editor.Dialogs.Messages, QStringList{editor.Status()});
        }
    }

    void exportNamesAnApostropheItWrites_data() {
        QTest::addColumn<QByteArrayList>("level");
        QTest::addColumn<QByteArray>("textLine");
        QTest::addColumn<QString>("status");
        const QString apostrophe = QStringLiteral(
            "Screen 2 holds an apostrophe at column 2, which ends the assembler's text; the "
            "game's build will refuse this line.");
        // The apostrophe stands on screen 2 because the export encodes only the screen on view
        // afresh. On screen 1 the odd string would be decoded and written anew, and the apostrophe
        // might not survive. Columns count from 1, so the second character is column 2.
        QTest::newRow("one, on a screen not shown")
            << QByteArrayList{kEmptyEncoded, "0'00c0Wk0Wd0W"}
            << QByteArray("       TEXT '0'00c0Wk0Wd0W,'\r\n")
            << QStringLiteral("Assembler File LEVEL.asm exported. ") + apostrophe;
        // Screen 3 has 45 + 1 + 40 = 86 characters and is cut to 80. Its second TEXT line starts
        // with character 41: five Z, the apostrophe as character 46, then 34 more Z. Only the
        // apostrophe on screen 2 is named, the total covers both, and the note about the cut comes
        // first.
        QTest::newRow("two, and a screen cut")
            << QByteArrayList{kEmptyEncoded, "0'00c0Wk0Wd0W",
                              QByteArray(45, 'Z') + "'" + QByteArray(40, 'Z')}
            << QByteArray("       TEXT 'ZZZZZ'ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ,'\r\n")
            << QStringLiteral("Assembler File LEVEL.asm exported, but cut: screen 3 is longer "
                              "than 80 characters, and only its first 80 were written. ") +
                   apostrophe + QStringLiteral(" 2 apostrophes in all.");
    }
    // The export writes an apostrophe unchanged, where it ends the assembler's
    // text; the status line and a message name the first one after the outcome.
    void exportNamesAnApostropheItWrites() {
        QFETCH(QByteArrayList, level);
        QFETCH(QByteArray, textLine);
        QFETCH(QString, status);
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), FileOf(level)));
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        ClickLoad(editor);

        ClickExport(editor);

        QCOMPARE(editor.Dialogs.Errors, QStringList());
        const QByteArray exported = ReadFile(folder.Path(QStringLiteral("LEVEL.asm")));
        QVERIFY2(exported.contains(textLine), exported.constData());
        QCOMPARE(editor.Status(), status);
        QCOMPARE(editor.Dialogs.Messages, QStringList{status});
    }

    void exportNamesItsFileAfterTheField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("room");
        QTest::newRow("default name")
            << kDefaultName << QStringLiteral("DSK/RIRIZE-L01.asm") << QByteArray("RIRIZE-L01");
        // Unlike Save, the export accepts an empty name: the extension alone makes a file name,
        // and the ROOM line stays without one.
        QTest::newRow("empty field") << QString() << QStringLiteral(".asm") << QByteArray();
        QTest::newRow("with an extension")
            << QStringLiteral("LEVEL.TXT") << QStringLiteral("LEVEL.TXT.asm")
            << QByteArray("LEVEL.TXT");
        QTest::newRow("ending in a backslash")
            << QStringLiteral("DSK\\") << QStringLiteral("DSK/.asm") << QByteArray();
        QTest::newRow("slash") << QStringLiteral("DSK/L2") << QStringLiteral("DSK/L2.asm")
                               << QByteArray("L2");
        // For the ROOM line a colon separates like a slash or backslash, so the room is LEVEL1. In
        // the file name it stays an ordinary character, and no folder is looked for.
        QTest::newRow("colon") << QStringLiteral("C:LEVEL1") << QStringLiteral("C:LEVEL1.asm")
                               << QByteArray("LEVEL1");
        QTest::newRow("beyond ASCII")
            << QStringLiteral("DSK\\Höhle") << QStringLiteral("DSK/Höhle.asm")
            << QByteArray("H\xC3\xB6hle");
    }
    // The field's text plus ".asm" is the one file written; the ROOM line
    // carries the base name; the status line names the file as typed.
    void exportNamesItsFileAfterTheField() {
        QFETCH(QString, field);
        QFETCH(QString, file);
        QFETCH(QByteArray, room);
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(field);
        // The folder as it is now plus one new entry is the whole expectation, so a second file, a
        // leftover temporary file or a file at another place fails the comparison.
        auto expected = Snapshot(folder);
        const QByteArray content = "*      ROOM " + room + "\r\n*\r\n       TEXT '" +
                                   kEmptyEncoded + ",'\r\n       BYTE 44\r\n\r\n";
        expected[file] = content;

        ClickExport(editor);

        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(Snapshot(folder), expected);
        QCOMPARE(editor.Status(),
                 QStringLiteral("Assembler File ") + field + QStringLiteral(".asm exported."));
        // The export stores the screen on view just as Save does: a new editor holds 0000 here,
        // and after the export it holds the full empty screen.
        QCOMPARE(Bytes(editor.Form->Screens[1]), kEmptyEncoded);
    }

    // Save and Load take the name as typed: no extension is added or dropped.
    void saveAndLoadUseTheNameUnchanged() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(QStringLiteral("LEVEL.TXT"));
        editor.ClickPalette(ikSpider);
        auto expected = Snapshot(folder);
        expected[QStringLiteral("LEVEL.TXT")] = FileOf({kEmptyEncoded + "e7F"});
        ClickSave(editor);
        QCOMPARE(editor.Status(), QStringLiteral("File LEVEL.TXT saved."));
        QCOMPARE(Snapshot(folder), expected);

        // The bat makes the screen differ from the file, so the encoding after the load proves
        // that the file was read again: only the spider is left.
        editor.ClickPalette(ikBat);
        ClickLoad(editor);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(editor.Status(), QStringLiteral("File LEVEL.TXT read."));
        QCOMPARE(Bytes(f.EncodeScreen()), kEmptyEncoded + "e7F");
    }

    // ---- Show ------------------------------------------------------------

    // Show copies the fresh encoding and stores nothing; twice gives the same;
    // a Save afterwards writes the fresh encoding.
    void showCopiesTheScreenWithoutStoringIt() {
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QClipboard* clipboard = QGuiApplication::clipboard();

        ClickShow(editor);
        QCOMPARE(clipboard->text(), QString::fromLatin1(kEmptyEncoded));
        QCOMPARE(editor.Status(),
                 QStringLiteral("Screen definition string copied to Clipboard, length 13."));
        QCOMPARE(editor.Dialogs.Messages,
                 QStringList{QStringLiteral("0000c0Wk0Wd0W copied to Clipboard")});
        // The string was copied in full, but the stored screen is still the 0000 of a new editor,
        // so Show did not store it.
        QCOMPARE(f.Screens[1], std::string("0000"));

        // This tab change, not Show, stores screen 1. That is why the file at the end has the full
        // empty screen on its first line, and 0000 for screen 2, which was never entered.
        editor.ClickTab(3);
        editor.ClickPalette(ikSpider);
        const QString shown = QStringLiteral("0000c0Wk0Wd0We7F");
        for (int time = 1; time <= 2; ++time) {
            // The list of messages grows with each one shown. Clearing it lets both rounds expect
            // exactly one entry.
            editor.Dialogs.Messages.clear();
            ClickShow(editor);
            QCOMPARE(clipboard->text(), shown);
            QCOMPARE(editor.Status(),
                     QStringLiteral("Screen definition string copied to Clipboard, length 16."));
            QCOMPARE(editor.Dialogs.Messages,
                     QStringList{shown + QStringLiteral(" copied to Clipboard")});
            QCOMPARE(f.Screens[3], std::string("0000"));
        }
        QCOMPARE(editor.Dialogs.Errors, QStringList());

        // Now the encoding that Show only copied is stored and written: three lines, with screen 3
        // on view as the last one.
        ClickSave(editor);
        QCOMPARE(ReadFile(folder.Path(kDefaultPath)),
                 FileOf({kEmptyEncoded, "0000", shown.toLatin1()}));
    }
};

PIMO_TEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
