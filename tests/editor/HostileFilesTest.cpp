// Load, Save and ASM-Export, through the window's own buttons, on names that
// are no plain level file: folders, devices, FIFOs, files far too large,
// names with a line break, data hidden after a Ctrl-Z, a screen that repeats
// a refused item a thousand times.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"
#include "level/Messages.h"

#include <QFileInfo>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

using namespace pimo;
using namespace pimo::test;

namespace {

const QByteArray kEmptyEncoded = "0000c0Wk0Wd0W";

void ClickLoad(EditorUnderTest& e) {
    e.Dialogs.Answers.push_back(ui::mrYes);
    e.Click(e.Form->BitBtnLoad);
}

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

// The peak resident memory of this process, in KiB.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool IsCharDevice(const QString& path) {
    struct stat info {};
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT
  private slots:

    // ---- Load: say what the name is -------------------------------------------------

    void loadSaysWhatTheNameIs_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("status");
        QTest::newRow("a folder") << QStringLiteral("DSK")
                                  << QStringLiteral("File DSK is a folder.");
        QTest::newRow("a FIFO") << QStringLiteral("FIFO")
                                << QStringLiteral("File FIFO is not a regular file.");
        QTest::newRow("a device") << QStringLiteral("/dev/null")
                                  << QStringLiteral("File /dev/null is not a regular file.");
        QTest::newRow("inside a file") << QStringLiteral("PLAIN\\LEVEL")
                                       << QStringLiteral("File PLAIN\\LEVEL cannot be read: Not "
                                                         "a directory.");
        const QString tooLong(300, QLatin1Char('x'));
        QTest::newRow("a name too long")
            << tooLong
            << QStringLiteral("File %1 cannot be read: File name too long.").arg(tooLong);
        QTest::newRow("an unreachable folder")
            << QStringLiteral("LOCKED\\LEVEL")
            << QStringLiteral("File LOCKED\\LEVEL cannot be read: Permission denied.");
        QTest::newRow("missing, with a line break")
            << QStringLiteral("NO\nFILE") << QStringLiteral("File not found: NO\\x0AFILE");
    }
    // The FIFO has no writer: a Load that opened it for reading would wait.
    void loadSaysWhatTheNameIs() {
        QFETCH(QString, field);
        QFETCH(QString, status);
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        QVERIFY(::mkfifo(folder.Path(QStringLiteral("FIFO")).toLocal8Bit().constData(), 0600) == 0);
        QVERIFY(WriteFile(folder.Path(QStringLiteral("PLAIN")), FileOf({kEmptyEncoded})));
        if (field.startsWith(QStringLiteral("LOCKED"))) {
            if (::geteuid() == 0)
                QSKIP("running as root: a folder without permissions still lets root in");
            folder.MakeFolder(QStringLiteral("LOCKED"));
            QVERIFY(WriteFile(folder.Path(QStringLiteral("LOCKED/LEVEL")), FileOf({"0000"})));
            QVERIFY(QFile::setPermissions(folder.Path(QStringLiteral("LOCKED")), {}));
        }
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(field);
        const Kept kept = Edited(editor);

        ClickLoad(editor);

        QFile::setPermissions(folder.Path(QStringLiteral("LOCKED")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(editor.Status(), status);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QVERIFY(Unchanged(editor, kept));
    }

    // A file far above any level is refused by its size before a byte is
    // read: the error names the file and the limit, the level stays, and the
    // memory of the process does not grow by the file's size. The file is sparse.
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
        const long before = PeakResidentKiB();

        ClickLoad(editor);

        const long grown = PeakResidentKiB() - before;
        QCOMPARE(editor.Dialogs.Errors,
                 QStringList{QStringLiteral(
                     "Cannot read file \"BIG\": the file is larger than the limit of 1 MiB")});
        QCOMPARE(editor.Status(), editor.Dialogs.Errors[0]);
        QVERIFY(Unchanged(editor, kept));
        QVERIFY2(grown < 16 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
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

    // Save to a character device writes into it and leaves it a device. Root
    // makes a scratch device node of its own (the null device's numbers), so
    // a faulty Save could only replace that node; others save through a
    // scratch link to /dev/null, which they cannot replace.
    void saveToADeviceLeavesItADevice() {
        WorkFolder folder;
        QString device = QStringLiteral("/dev/null");
        if (::geteuid() == 0) {
            const QString node = folder.Path(QStringLiteral("null"));
            if (::mknod(node.toLocal8Bit().constData(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
                QSKIP("root, but no device node can be made here");
            const int probe = ::open(node.toLocal8Bit().constData(), O_WRONLY);
            if (probe < 0)
                QSKIP("device nodes do not work in the temporary folder (mounted nodev?)");
            ::close(probe);
            device = node;
        }
        QVERIFY(QFile::link(device, folder.Path(QStringLiteral("out"))));
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(QStringLiteral("out"));
        editor.Click(editor.Form->BitBtnSave);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(editor.Status(), QStringLiteral("File out saved."));
        QVERIFY(QFileInfo(folder.Path(QStringLiteral("out"))).isSymLink());
        QVERIFY(IsCharDevice(folder.Path(QStringLiteral("out"))));
        QVERIFY(IsCharDevice(device));
        QVERIFY(IsCharDevice(QStringLiteral("/dev/null")));
    }

    // Save to a FIFO sends the level down the pipe; the test holds the
    // reading end open, so Save does not wait for a reader.
    void saveToAFifoSendsTheLevel() {
        WorkFolder folder;
        const QByteArray fifo = folder.Path(QStringLiteral("FIFO")).toLocal8Bit();
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        EditorUnderTest editor;
        editor.Form->FileNameEdit1->SetText(QStringLiteral("FIFO"));
        editor.Click(editor.Form->BitBtnSave);
        char buffer[256] = {};
        const ssize_t got = ::read(reader, buffer, sizeof buffer);
        ::close(reader);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        QCOMPARE(QByteArray(buffer, got > 0 ? static_cast<int>(got) : 0), FileOf({kEmptyEncoded}));
        QVERIFY(QFileInfo(QString::fromLocal8Bit(fifo)).isFile() == false);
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
};

QTEST_MAIN(HostileFilesTest)
#include "HostileFilesTest.moc"
