// Load, Save and ASM-Export, through the window's own buttons, on names that
// are no plain level file: folders, devices, FIFOs, files far too large,
// names with a line break, data hidden after a Ctrl-Z, a screen that repeats
// a refused item a thousand times.
#include "EditorTestSupport.h"

#include "RecoveryJournal.h"
#include "StartUp.h"
#include "level/ItemKind.h"
#include "level/Messages.h"
#include "levelfile/LevelFile.h"
#include "levelfile/RecoveryFile.h"

#include "SpecialFiles.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace pimo;
using namespace pimo::test;

namespace {

const QByteArray kEmptyEncoded = "0000c0Wk0Wd0W";

// The level and view that a refused Load must leave as they were.
struct Kept {
    ScreenStrings Screens;
    std::string Shown;
    int Screen;
};
Kept Edited(EditorUnderTest& e) {
    e.ClickPalette(ikBat);
    e.ClickTab(3);
    e.ClickPalette(ikSpider);
    return {e.Form->Screens, e.Form->EncodeScreen(), e.Form->CurrentScreen};
}
bool Unchanged(const EditorUnderTest& e, const Kept& kept) {
    return e.Form->Screens == kept.Screens && e.Form->EncodeScreen() == kept.Shown &&
           e.Form->CurrentScreen == kept.Screen;
}

// A figure of this process's memory, in KiB: "VmRSS" what it holds now,
// "VmHWM" the most it held since the start or since ResetPeakResident.
long MemoryKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Starts the peak over from the memory held now, so that an earlier peak
// cannot hide a later rise; false where the system does not allow it.
bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT
  private slots:

    // ---- Load: say what the name is -------------------------------------------------

    // The names that pimo-level check meets too. The FIFO has no writer: a
    // Load that opened it for reading would wait. Root enters any folder, so
    // under root the unreachable folder is tried as an unprivileged user.
    void loadSaysWhatTheNameIs_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("status");
        for (const SpecialSourceCase& c : SpecialSourceCases())
            QTest::newRow(c.Name) << static_cast<int>(c.Source) << QString::fromStdString(c.Typed)
                                  << QString::fromStdString(c.Window);
    }
    void loadSaysWhatTheNameIs() {
        QFETCH(int, source);
        QFETCH(QString, field);
        QFETCH(QString, status);
        if (static_cast<SpecialSource>(source) == SpecialSource::UnreachableFolder)
            PIMO_RUN_UNPRIVILEGED_UNDER_ROOT();
        WorkFolder folder;
        SpecialSourceIn made(folder.Path().toStdString(), static_cast<SpecialSource>(source));
        QVERIFY2(made.SetUpFault().empty(), made.SetUpFault().c_str());
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(field);
        const Kept kept = Edited(editor);

        ClickLoad(editor);

        QCOMPARE(editor.Status(), status);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QVERIFY(Unchanged(editor, kept));
    }

    // A file far above any level is refused by its size before a byte is
    // read: the error names the file and the limit, the level stays, and the
    // memory the process holds afterwards has not grown by the file's size.
    // The file is sparse.
    void loadOfAFileAboveTheLimitKeepsTheLevelAndTheMemory() {
        WorkFolder folder;
        const QString big = folder.Path(QStringLiteral("BIG"));
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64{64} << 20));
        }
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(QStringLiteral("BIG"));
        const Kept kept = Edited(editor);
        const long before = MemoryKiB("VmRSS");
        QVERIFY(before > 0);
        const bool peakFromNow = ResetPeakResident();

        ClickLoad(editor);

        const long grown = MemoryKiB("VmRSS") - before;
        const long peakRise = peakFromNow ? MemoryKiB("VmHWM") - before : 0;
        QCOMPARE(editor.Dialogs.Errors,
                 QStringList{QStringLiteral(
                     "Cannot read file \"BIG\": the file is larger than the limit of 1 MiB")});
        QCOMPARE(editor.Status(), editor.Dialogs.Errors[0]);
        QVERIFY(Unchanged(editor, kept));
        QVERIFY2(grown < 16 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
        QVERIFY2(peakRise < 16 * 1024,
                 qPrintable(QStringLiteral("rose by %1 KiB while loading").arg(peakRise)));
    }

    // ---- Load: what the file holds ----------------------------------------------------

    void loadSaysWhenACtrlZHidesLines() {
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")),
                          FileOf({kEmptyEncoded + "e7F", "\x1A"
                                                         "0000c0Wk0Wd0Wd11"})));
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        ClickLoad(editor);
        QCOMPARE(editor.Status(), QStringLiteral("File LEVEL read up to the Ctrl-Z at line 2: the "
                                                 "lines after it are not read."));
        QCOMPARE(editor.Form->Screens[1], (kEmptyEncoded + "e7F").toStdString());
        QCOMPARE(editor.Form->Screens[2], std::string("0000"));
        QCOMPARE(editor.Dialogs.Errors, QStringList());
    }

    void loadShowsARepeatedRefusalOnce_data() {
        QTest::addColumn<int>("victims");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("one victim") << 1 << QStringList{};
        QTest::newRow("two victims") << 2 << QStringList{QString::fromUtf8(kItemAlreadyOnScreen)};
        QTest::newRow("a thousand victims")
            << 1000
            << QStringList{
                   QStringLiteral("Item already on screen. (999 entries were not placed.)")};
    }
    // One message box per load, not one per refused entry.
    void loadShowsARepeatedRefusalOnce() {
        QFETCH(int, victims);
        QFETCH(QStringList, messages);
        WorkFolder folder;
        QByteArray screen = kEmptyEncoded;
        for (int k = 0; k < victims; ++k)
            screen += "b55";
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), FileOf({screen})));
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        ClickLoad(editor);
        QCOMPARE(editor.Dialogs.Messages, messages);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(editor.Form->EncodeScreen(), (kEmptyEncoded + "b55").toStdString());
    }

    // ---- Save and ASM-Export --------------------------------------------------------

    // Save to a name that is no plain file writes where the name leads and
    // leaves the name as it was: the cases the engine's writer and
    // pimo-level's -o run too.
    void saveToASpecialTargetWritesWhereItLeads_data() {
        QTest::addColumn<int>("target");
        for (const SpecialTargetCase& c : SpecialTargetCases())
            QTest::newRow(c.Name) << static_cast<int>(c.Target);
    }
    void saveToASpecialTargetWritesWhereItLeads() {
        QFETCH(int, target);
        WorkFolder folder;
        SpecialTargetIn made(folder.Path().toStdString(), static_cast<SpecialTarget>(target),
                             {"Pic"});
        if (made.NeedsUnprivilegedUser())
            PIMO_RUN_UNPRIVILEGED_UNDER_ROOT();
        QVERIFY2(made.SetUpFault().empty(), made.SetUpFault().c_str());
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(QString::fromLatin1(made.kName));
        editor.Click(editor.Form->BitBtnSave);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(editor.Status(), QStringLiteral("File out saved."));
        const std::string fault = made.Fault(FileOf({kEmptyEncoded}).toStdString());
        QVERIFY2(fault.empty(), fault.c_str());
    }

    // After a success, a failed Save or ASM-Export must not leave "saved." or
    // "exported." in the status line; the default name without a DSK folder
    // names the folder.
    void failureReplacesAnEarlierSuccessInTheStatus() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const QString noDsk =
            QStringLiteral("Folder DSK does not exist: create it or pick another file name.");
        for (QPushButton* button : {f.BitBtnSave, f.BitBtnAsm}) {
            f.FileNameEdit1->SetText(QStringLiteral("LEVEL"));
            editor.Click(button);
            QVERIFY(editor.Status().endsWith(
                button == f.BitBtnSave ? QStringLiteral(" saved.") : QStringLiteral(" exported.")));
            f.FileNameEdit1->SetText(QStringLiteral("DSK\\RIRIZE-L01"));
            editor.Dialogs.Errors.clear();
            editor.Click(button);
            QCOMPARE(editor.Dialogs.Errors.size(), 1);
            QVERIFY2(editor.Dialogs.Errors[0].endsWith(noDsk),
                     qPrintable(editor.Dialogs.Errors[0]));
            QCOMPARE(editor.Status(), editor.Dialogs.Errors[0]);
        }
    }

    // A name with a line break is shown escaped on the one status line; the
    // export refuses it for its ROOM line and writes nothing.
    void namesWithALineBreak() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(QStringLiteral("A\nB"));
        editor.Click(f.BitBtnSave);
        QCOMPARE(editor.Status(), QStringLiteral("File A\\x0AB saved."));
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("A\nB"))), FileOf({kEmptyEncoded}));

        editor.Click(f.BitBtnAsm);
        QCOMPARE(editor.Dialogs.Errors.size(), 1);
        QVERIFY2(editor.Dialogs.Errors[0].contains(QStringLiteral("the ROOM line cannot hold")),
                 qPrintable(editor.Dialogs.Errors[0]));
        QVERIFY(!editor.Status().contains(QLatin1Char('\n')));
        QVERIFY(!QFileInfo::exists(folder.Path(QStringLiteral("A\nB.asm"))));
    }

    // A complete copy that an interrupted write in place of the level left
    // beside it is named after each Save, and kept for the user.
    void saveNamesACompleteCopyOfAnInterruptedWrite() {
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL.complete-Ab12Cd")), "0100\r\n"));
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        editor.Click(editor.Form->BitBtnSave);
        const QString copy =
            QFileInfo(folder.Path()).canonicalFilePath() + QStringLiteral("/LEVEL.complete-Ab12Cd");
        QCOMPARE(editor.Status(), QStringLiteral("File LEVEL saved. A complete copy from an "
                                                 "interrupted write was kept as ") +
                                      copy + QLatin1Char('.'));
        QCOMPARE(ReadFile(copy), QByteArray("0100\r\n"));
    }

    // A name whose bytes are no UTF-8 ("café" in Latin-1), as a shell passes
    // it on the command line: read, shown with the byte escaped, saved back
    // into the same file (no second file beside it) and journaled byte for byte.
    void aNameThatIsNoUtf8KeepsItsBytes() {
        WorkFolder folder;
        const std::string name = "caf\xe9.lvl";
        const std::string dir = folder.Path().toStdString();
        {
            std::ofstream out(dir + "/" + name, std::ios::binary);
            out << "0200c0Wk0Wd0W\r\n";
        }
        const QTemporaryDir state;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.StartRecovery(state.path());
        EditorCommandLine line;
        line.Level = name;
        ui::StartEditor(f, line);
        QTRY_COMPARE(editor.Status(), QStringLiteral("File caf\\xE9.lvl read."));
        QCOMPARE(f.Document().LevelString(1), std::string("0200c0Wk0Wd0W"));

        editor.ClickPalette(ikSpider);
        f.Journal->Flush();
        QCOMPARE(ParseRecoveryFile(ReadFile(f.Journal->Path()).toStdString()).FileName, name);
        editor.Click(f.BitBtnSave);
        QCOMPARE(editor.Status(), QStringLiteral("File caf\\xE9.lvl saved."));
        std::vector<std::string> names;
        if (DIR* listing = ::opendir(dir.c_str())) {
            while (const dirent* entry = ::readdir(listing))
                if (entry->d_name[0] != '.')
                    names.emplace_back(entry->d_name);
            ::closedir(listing);
        }
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::string>{"Pic", name}));
        std::ifstream in(dir + "/" + name, std::ios::binary);
        const std::string saved{std::istreambuf_iterator<char>(in), {}};
        QCOMPARE(saved, LevelFileBytes(f.Document().LevelStrings()));
        ::unlink((dir + "/" + name).c_str()); // a name QTemporaryDir cannot remove
    }
};

PIMO_TEST_MAIN(HostileFilesTest)
#include "HostileFilesTest.moc"
