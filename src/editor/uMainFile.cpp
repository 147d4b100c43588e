// The window's file commands: New, Load (its button, a file dropped on the
// window, the level named on the command line), Save, the assembler export
// and the copy of the screen string.
#include "uMain.h"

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

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

// A file name as the one-line status shows it: control characters as \xNN.
QString ShownName(const QString& name) {
    return Q(ShownFileName(S(name)));
}

// Runs a file operation; when it fails, the status line says so before the
// error box does, so it no longer shows the last success.
template <class Operation> void ReportingFailure(TPimoEditor& form, Operation&& operation) {
    try {
        operation();
    } catch (const FileError& e) {
        form.SetStatus(Q(e.what()));
        throw;
    }
}

} // namespace

void TPimoEditor::BitBtnNewClick() {
    if (Dialogs().MessageDlg(QStringLiteral("Start new"),
                             QStringLiteral("Are you sure to drop current Level and start fresh?"),
                             mtConfirmation) != mrYes)
        return;
    Apply(Document.NewLevel());
}

void TPimoEditor::BitBtnSaveClick() {
    const QString name = FileNameEdit1->Text();
    if (name.isEmpty()) {
        SetStatus(tr("Nothing saved: type a file name first."));
        return;
    }
    Apply(Document.StoreCurrentScreen());
    ReportingFailure(*this, [&] { WriteLevelFile(S(name), Screens); });
    Apply(Document.MarkSaved());
    SetStatus(QStringLiteral("File ") + ShownName(name) + QStringLiteral(" saved."));
}

QString TPimoEditor::LoadProblem(const QString& name) const {
    const QString shown = ShownName(name);
    const FileProbe probe = ProbeFile(S(name));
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
        break;
    }
    return tr("File %1 cannot be read: %2.")
        .arg(shown, QString::fromLocal8Bit(std::strerror(probe.Error)));
}

void TPimoEditor::BitBtnLoadClick() {
    const QString name = FileNameEdit1->Text();
    if (Dialogs().MessageDlg(
            QStringLiteral("Load file"),
            QStringLiteral("Are you sure to drop current Level and load from file?"),
            mtConfirmation) != mrYes)
        return;
    LoadLevelFile(name);
}

void TPimoEditor::LoadLevelFromCommandLine(const QString& FileName) {
    FileNameEdit1->SetText(FileName);
    LoadLevelFile(FileName);
}

void TPimoEditor::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void TPimoEditor::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    FileNameEdit1->SetText(urls.first().toLocalFile());
    // After the drop has finished: the drag source is not kept waiting while
    // the question is open.
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { BitBtnLoadClick(); }); });
}

void TPimoEditor::LoadLevelFile(const QString& name) {
    if (const QString problem = LoadProblem(name); !problem.isEmpty()) {
        SetStatus(problem);
        return;
    }
    // The whole file is read before the level is dropped: a read error leaves
    // the level being edited as it was.
    LevelFileContent content;
    ReportingFailure(*this, [&] { content = ReadLevelFile(S(name)); });

    QString status = QStringLiteral("File ") + ShownName(name) + QStringLiteral(" read.");
    if (content.TooManyLines)
        status = tr("File %1 read only in part: lines 1 to 20.").arg(ShownName(name));
    else if (content.CtrlZLine > 0)
        status = tr("File %1 read up to the Ctrl-Z at line %2: the lines after it are not read.")
                     .arg(ShownName(name))
                     .arg(content.CtrlZLine);
    const LevelChange change =
        Document.OpenLevel(content.Screens, "File " + S(ShownName(name)) + " read.", {S(status)});
    if (content.TooManyLines) {
        const QString error = tr("File %1 has more than 20 lines: line %2 and the lines after it "
                                 "were not read, since a level holds 20 screens.")
                                  .arg(ShownName(name))
                                  .arg(content.FirstExtraLine);
        if (!Dialogs().ShowError(error))
            EndProgram();
    }
    Apply(change);
}

void TPimoEditor::BitBtnAsmClick() {
    const QString fieldText = FileNameEdit1->Text();
    const QString fileName = Q(AsmFileName(S(fieldText)));
    Apply(Document.StoreCurrentScreen());
    AsmExport exported;
    ReportingFailure(*this, [&] { exported = WriteAsmExport(Screens, S(fieldText)); });
    if (exported.CutScreens.empty()) {
        SetStatus(QStringLiteral("Assembler File ") + ShownName(fileName) +
                  QStringLiteral(" exported."));
        return;
    }
    QStringList cut;
    for (int screen : exported.CutScreens)
        cut << QString::number(screen);
    const QString warning =
        (cut.size() == 1 ? tr("Assembler File %1 exported, but cut: screen %2 is longer than 80 "
                              "characters, and only its first 80 were written.")
                         : tr("Assembler File %1 exported, but cut: screens %2 are longer than 80 "
                              "characters, and only their first 80 were written."))
            .arg(ShownName(fileName), cut.join(QStringLiteral(", ")));
    SetStatus(warning);
    Dialogs().ShowMessage(warning);
}

void TPimoEditor::BitBtnShowClick() {
    const std::string s = EncodeScreen();
    QGuiApplication::clipboard()->setText(Q(s));
    SetStatus(QStringLiteral("Screen definition string copied to Clipboard, length %1.")
                  .arg(static_cast<qsizetype>(s.size())));
    Dialogs().ShowMessage(Q(s) + QStringLiteral(" copied to Clipboard"));
}

} // namespace pimo::ui
