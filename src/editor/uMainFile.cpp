// The window's file commands: New, Load (its button, a file dropped on the
// window, the level named on the command line), Save, the assembler export
// and the copy of the screen string.
#include "uMain.h"
#include "uMainText.h"

#include "controls/DialogService.h"
#include "controls/HandlerGuard.h"

#include "levelfile/AsmExport.h"
#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"
#include "levelfile/LevelFile.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <cstring>

namespace pimo::ui {

namespace {

// Runs a file operation; when it fails, the status line says so before the
// error box does, so it no longer shows the last success.
template <class Operation> void ReportingFailure(TPimoEditor& form, Operation&& operation) {
    // The rethrow matters as much as the status line: it skips whatever the caller has after this
    // call. After a failed write Save does not reach MarkSaved, and after a failed read Load does
    // not reach OpenLevel.
    try {
        operation();
    } catch (const FileError& e) {
        form.SetStatus(Q(e.what()));
        throw;
    }
}

} // namespace

// Any answer but Yes, a closed box included, leaves the level untouched.
void TPimoEditor::BitBtnNewClick() {
    if (Dialogs().MessageDlg(QStringLiteral("Start new"),
                             QStringLiteral("Are you sure to drop current Level and start fresh?"),
                             mtConfirmation) != mrYes)
        return;
    document_.NewLevel(FileNameBytes(FileNameEdit1->Text()));
}

// Works in a fixed order: store the screen on view, ask about replacing the file, write, and only
// then mark the level saved. MayClose relies on this, since it runs Save and then closes the
// window only if the document no longer differs from what was saved.
void TPimoEditor::BitBtnSaveClick() {
    const QString name = FileNameEdit1->Text();
    if (name.isEmpty()) {
        SetStatus(tr("Nothing saved: type a file name first."));
        return;
    }
    // The strings in Screens hold the screen on view as it was last stored, so without this step
    // its latest edits would be missing from the file. It comes before the question, so the screen
    // stays stored even when the answer is No.
    document_.StoreCurrentScreen();
    if (!MaySaveOver(name)) {
        SetStatus(tr("File %1 not saved.").arg(ShownName(name)));
        return;
    }
    FileRecord written;
    ReportingFailure(*this, [&] {
        try {
            written = WriteLevelFile(FileNameBytes(name), Screens);
        } catch (const FileError&) {
            // Keeps both the level and the name of the failed attempt. MayClose compares the two
            // with the present ones and, while both still match, offers Discard or Cancel in place
            // of another Save. The inner catch runs first; the rethrow then lets ReportingFailure
            // set the status line.
            failedSave_ = FailedSave{document_.LevelStrings(), name};
            throw;
        }
    });
    // Reached only after a successful write, so an earlier failure no longer affects the closing
    // question.
    failedSave_.reset();
    document_.MarkSaved(DocumentFile{FileNameBytes(name), written});
    QString saved = QStringLiteral("File ") + ShownName(name) + QStringLiteral(" saved.");
    for (const std::string& copy : KeptCompleteCopies(FileNameBytes(name)))
        saved += QLatin1Char(' ') + tr("A complete copy from an interrupted write was kept as %1.")
                                        .arg(ShownName(FileNameText(copy)));
    RememberFile(name);
    // Set last, so that this text stands whatever the steps before it showed.
    SetStatus(saved);
}

// Only looks at the file and changes nothing. An empty result means Load may go on to read it.
QString TPimoEditor::LoadProblem(const QString& name) const {
    const QString shown = ShownName(name);
    const FileProbe probe = ProbeFile(FileNameBytes(name));
    switch (probe.Kind) {
    case FileKind::Regular:
        return {};
    case FileKind::Missing:
        return QStringLiteral("File not found: ") + shown;
    case FileKind::Folder:
        return tr("File %1 is a folder.").arg(shown);
    case FileKind::Special:
        return tr("File %1 is not a regular file.").arg(shown);
    case FileKind::Unreachable:
        // The one kind whose message needs the system's error text, put together below the switch.
        break;
    }
    return tr("File %1 cannot be read: %2.")
        .arg(shown, QString::fromLocal8Bit(std::strerror(probe.Error)));
}

void TPimoEditor::BitBtnLoadClick() {
    const QString name = FileNameEdit1->Text();
    // Kept in a member because the drop handler needs the answer after this method has returned,
    // to decide whether the field gets its former name back.
    loadDeclined_ = Dialogs().MessageDlg(
                        QStringLiteral("Load file"),
                        QStringLiteral("Are you sure to drop current Level and load from file?"),
                        mtConfirmation) != mrYes;
    if (loadDeclined_)
        return;
    LoadLevelFile(name);
}

// An empty result does not promise a loadable file: a missing or unreadable one also gives it, and
// LoadLevelFile then reports that case.
QString TPimoEditor::NotLevelFileProblem(const QString& name) const {
    if (ProbeFile(FileNameBytes(name)).Kind != FileKind::Regular)
        return {}; // Load names the problem itself
    std::string bytes;
    try {
        bytes = ReadWholeFile(FileNameBytes(name));
    } catch (const FileError&) {
        return {}; // so does Load
    }
    const NotLevelFile check = CheckLevelFileBytes(bytes);
    if (!check)
        return {};
    const QString shown = ShownName(name);
    switch (check.Reason) {
    case NotLevelFile::Why::NulByte:
        return tr("File %1 is not a level file: line %2 holds a NUL byte. Nothing was loaded.")
            .arg(shown)
            .arg(check.Line);
    case NotLevelFile::Why::LongLine:
        return tr("File %1 is not a level file: line %2 is longer than %3 bytes. Nothing was "
                  "loaded.")
            .arg(shown)
            .arg(check.Line)
            .arg(kMaxLevelLineBytes);
    // What remains is a recognised picture, whose format is named in the message.
    default:
        return tr("File %1 is not a level file: it is a %2 picture. Nothing was loaded.")
            .arg(shown, Q(check.Picture));
    }
}

// True means only that the name was not refused here. For a missing file the field still takes the
// name, LoadLevelFile puts "File not found" on the status line, and the result is true.
bool TPimoEditor::LoadLevelFromCommandLine(const QString& FileName) {
    if (const QString problem = NotLevelFileProblem(FileName); !problem.isEmpty()) {
        Dialogs().ShowMessage(problem);
        return false;
    }
    FileNameEdit1->SetText(FileName);
    LoadLevelFile(FileName);
    return true;
}

void TPimoEditor::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first of several dropped files counts, here and in dropEvent.
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void TPimoEditor::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString name = urls.first().toLocalFile();
    if (const QString problem = NotLevelFileProblem(name); !problem.isEmpty()) {
        // Refused: the field and the level stay as they are.
        QTimer::singleShot(0, this, [problem] { Dialogs().ShowMessage(problem); });
        return;
    }
    const QString fieldBefore = FileNameEdit1->Text();
    // Must precede the queued call, since BitBtnLoadClick takes the name from the field.
    FileNameEdit1->SetText(name);
    // After the drop has finished: the drag source is not kept waiting while
    // the question is open. Answered No, the field names the level's file again.
    QTimer::singleShot(0, this, [this, fieldBefore] {
        RunGuarded([this] { BitBtnLoadClick(); });
        // Only a declined question restores the old name. After a Yes the dropped name stays, even
        // if the file then turns out to be unreadable.
        if (loadDeclined_)
            FileNameEdit1->SetText(fieldBefore);
    });
}

// Asks no question itself: the button and the drop have asked by now, and the command line needs
// none.
void TPimoEditor::LoadLevelFile(const QString& name) {
    if (const QString problem = LoadProblem(name); !problem.isEmpty()) {
        SetStatus(problem);
        return;
    }
    // The whole file is read before the level is dropped: a read error leaves
    // the level being edited as it was.
    LevelFileContent content;
    ReportingFailure(*this, [&] { content = ReadLevelFile(FileNameBytes(name)); });

    QString status = QStringLiteral("File ") + ShownName(name) + QStringLiteral(" read.");
    if (content.TooManyLines)
        status = tr("File %1 read only in part: lines 1 to 20.").arg(ShownName(name));
    else if (content.CtrlZLine > 0)
        status = tr("File %1 read up to the Ctrl-Z at line %2: the lines after it are not read.")
                     .arg(ShownName(name))
                     .arg(content.CtrlZLine);
    document_.OpenLevel(content.Screens, "File " + S(ShownName(name)) + " read.", {S(status)},
                        DocumentFile{FileNameBytes(name), content.Record});
    RememberFile(name);
    // By now the first 20 lines are the open level; the box only tells what was left out.
    if (content.TooManyLines) {
        const QString error = tr("File %1 has more than 20 lines: line %2 and the lines after it "
                                 "were not read, since a level holds 20 screens.")
                                  .arg(ShownName(name))
                                  .arg(content.FirstExtraLine);
        if (!Dialogs().ShowError(error))
            EndProgram();
    }
}

void TPimoEditor::BitBtnAsmClick() {
    const QString fieldText = FileNameEdit1->Text();
    // Serves the status text only; the export is given the field's own name.
    const QString fileName = FileNameText(AsmFileName(FileNameBytes(fieldText)));
    // As in Save, brings the edits of the screen on view into the strings to be exported.
    document_.StoreCurrentScreen();
    AsmExport exported;
    ReportingFailure(*this, [&] { exported = WriteAsmExport(Screens, FileNameBytes(fieldText)); });
    const QString status = Q(AsmExportStatus(S(ShownName(fileName)), exported));
    SetStatus(status);
    // A plain success stays on the status line. The box repeats it only when the export lists cut
    // screens or apostrophes.
    if (!exported.CutScreens.empty() || !exported.Apostrophes.empty())
        Dialogs().ShowMessage(status);
}

void TPimoEditor::BitBtnShowClick() {
    // Encodes the screen on view directly, so its latest edits are in the text without storing the
    // screen.
    const std::string s = EncodeScreen();
    QGuiApplication::clipboard()->setText(Q(s));
    // Counts the bytes of the encoded string.
    SetStatus(QStringLiteral("Screen definition string copied to Clipboard, length %1.")
                  .arg(static_cast<qsizetype>(s.size())));
    Dialogs().ShowMessage(Q(s) + QStringLiteral(" copied to Clipboard"));
}

} // namespace pimo::ui
