// What keeps the user's work when the editor does not end normally: the
// recovery journal, the offer to restore at start, the ending signals, and
// the questions before a Save replaces a file changed behind the editor's
// back or holding lines the editor did not read.
#include "uMain.h"
#include "uMainText.h"

#include "DiskWatch.h"
#include "EndSignals.h"
#include "RecoveryJournal.h"
#include "controls/DialogService.h"

#include "levelfile/FileAccess.h"
#include "levelfile/FileRecord.h"
#include "levelfile/LevelFile.h"
#include "levelfile/RecoveryFile.h"

#include <QDateTime>
#include <QFile>
#include <QLineEdit>

#include <csignal>
#include <iostream>

namespace pimo::ui {

namespace {

const char* SignalName(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGINT:
        return "SIGINT";
    default:
        return "a signal";
    }
}

} // namespace

void TPimoEditor::StartRecovery(const QString& folder) {
    if (Journal != nullptr)
        return;
    Journal = new RecoveryJournal(
        folder,
        [this] {
            RecoveryRecord record;
            record.Screens = document_.LevelStrings();
            record.CurrentScreen = document_.CurrentScreen();
            record.FileName = FileNameBytes(FileNameEdit1->Text());
            // The file the level belongs to, as the editor last read or wrote it.
            if (const DocumentFile& file = document_.File(); file.Record.Exists) {
                record.LevelFile = file.Name;
                record.LevelFileRecord = file.Record;
            }
            return record;
        },
        this);
    journalSubscription_ = document_.Subscribe([this](const LevelChange& change) {
        if (change.LevelChanged() || change.SavedStateChanged || change.File)
            Journal->Changed(document_.IsModified());
    });
    connect(FileNameEdit1->Edit(), &QLineEdit::textChanged, Journal, [this] {
        if (document_.IsModified())
            Journal->Changed(true);
    });
    // A journal that cannot be written is said once: the user knows there is none.
    connect(Journal, &RecoveryJournal::CannotWrite, this, &TPimoEditor::SetStatus);
    // A box may stay open while the program is ended: what it asks about is kept first.
    SetBeforeDialog([this] { Journal->Flush(); });
    endSignals_ = new EndSignals(this);
    connect(endSignals_, &EndSignals::Received, this, &TPimoEditor::EndBySignal);
}

void TPimoEditor::EndNormally() {
    if (Journal != nullptr)
        Journal->Remove();
}

void TPimoEditor::EndBySignal(int signal) {
    // The editor cannot ask now: unsaved work goes to the journal, which the
    // next start offers back.
    if (Journal != nullptr) {
        if (document_.IsModified()) {
            Journal->Changed(true);
            Journal->Flush();
            if (!Journal->LastError().isEmpty())
                std::cerr << "pimo-editor: ended by " << SignalName(signal)
                          << ": the unsaved changes could not be kept. "
                          << ShownFileName(S(Journal->LastError())) << std::endl;
        } else {
            Journal->Remove();
        }
    }
    EndSignals::EndBy(signal);
}

bool TPimoEditor::OfferRecoveredLevels() {
    if (Journal == nullptr)
        return false;
    auto orphans = RecoveryJournal::FindOrphans(Journal->Folder());
    QStringList notOffered;
    bool restored = false;
    for (auto& orphan : orphans) {
        const QString path = QFile::decodeName(orphan.Found.Path.c_str());
        if (!orphan.Found.Untrusted.empty()) {
            // Another user could have written it: never offered, moved aside.
            const std::string aside = SetAsideRecoveryFile(orphan.Found.Path, ".untrusted");
            const QString why = Q(orphan.Found.Untrusted);
            notOffered << (aside.empty()
                               ? tr("Recovery file %1 is not offered: %2.").arg(path, why)
                               : tr("Recovery file %1 is not offered: %2; set aside as %3.")
                                     .arg(path, why, QFile::decodeName(aside.c_str())));
            continue;
        }
        if (!orphan.Found.Damage.empty()) {
            const std::string aside = SetAsideRecoveryFile(orphan.Found.Path);
            notOffered << tr("Recovery file %1 is damaged (%2) and was set aside as %3.")
                              .arg(path, Q(orphan.Found.Damage), QFile::decodeName(aside.c_str()));
            continue;
        }
        if (restored)
            continue; // one level at a time: the others wait for the next start
        const RecoveryRecord& record = orphan.Found.Record;
        // Date and time joined by a no-break space: the box never breaks them apart.
        const QString time = QDateTime::fromSecsSinceEpoch(record.Time)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                 .replace(QLatin1Char(' '), QChar::Nbsp);
        // A name too long for the screen is cut in the middle; the details hold it whole.
        const QString name = ShownName(FileNameText(record.FileName));
        const QString shortName = ElidedInTheMiddle(name, kLongestNameInAQuestion);
        const QString question = QStringLiteral("PIMO Editor ended without saving changes to ") +
                                 shortName + QStringLiteral(" (") + time +
                                 QStringLiteral("). Restore them?");
        const QStringList buttons{tr("Restore"), tr("Discard"), tr("Later")};
        const int answer =
            shortName == name ? Dialogs().Choose(WindowCaption(), question, buttons, 0, 2)
                              : Dialogs().ChooseWithDetails(WindowCaption(), question,
                                                            tr("The whole file name: %1").arg(name),
                                                            buttons, 0, 2);
        if (answer == 1) {
            QFile::remove(path);
        } else if (answer == 0) {
            RestoreLevel(record);
            // The restored level is in this editor's own journal before the old file goes.
            Journal->Changed(true);
            Journal->Flush();
            if (!Journal->Path().isEmpty() && Journal->LastError().isEmpty())
                QFile::remove(path);
            restored = true;
        }
    }
    if (!notOffered.isEmpty())
        SetStatus(notOffered.join(QLatin1Char(' ')));
    return restored;
}

void TPimoEditor::RestoreLevel(const RecoveryRecord& record) {
    ScreenReplacement replacement;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        replacement.Strings.emplace_back(screen, record.Screens[screen]);
    replacement.Current = record.CurrentScreen;
    FileNameEdit1->SetText(FileNameText(record.FileName));
    document_.Replace(replacement, "Unsaved changes restored.");
    // The file as the editor last read or wrote it before it ended: a Save
    // asks before it replaces what another program wrote there since. A
    // journal that did not keep it asks whenever the file exists.
    if (record.LevelFileKnown && !record.LevelFile.empty()) {
        document_.BelongTo(DocumentFile{record.LevelFile, record.LevelFileRecord});
    } else if (record.LevelFileKnown) {
        if (Watch != nullptr)
            Watch->Forget();
        document_.BelongTo(DocumentFile{record.FileName, {}});
    } else {
        document_.BelongTo(DocumentFile{record.FileName, UnknownFileRecord()});
    }
    SetStatus(tr("Unsaved changes to %1 restored.").arg(ShownName(FileNameText(record.FileName))));
}

void TPimoEditor::WatchFile(const DocumentFile& file) {
    // A level that belongs to no file read or written (New under another
    // name) leaves the watch on the file last read or written.
    if (!file.Record.Exists)
        return;
    if (Watch == nullptr) {
        Watch = new DiskWatch(this);
        connect(Watch, &DiskWatch::ChangedOnDisk, this, [this](const QString& changed) {
            SetStatus(ShownName(changed) + QStringLiteral(" was changed by another program."));
        });
    }
    Watch->Record(FileNameText(file.Name), file.Record);
}

bool TPimoEditor::MaySaveOver(const QString& name) {
    const QString shown = ShownName(name);
    // A file the level never came from: one question, and once replaced the
    // file belongs to the level.
    if (HoldsAnotherLevel(document_.File(), FileNameBytes(name))) {
        const QString question =
            shown + QStringLiteral(" already exists and holds another level. Replace it?");
        return Dialogs().Choose(windowTitle(), question, {tr("Replace"), tr("Cancel")}, 1, 1) == 0;
    }
    if (Watch != nullptr && Watch->Name() == name && Watch->Check() == DiskState::Changed) {
        const QString question = shown + QStringLiteral(" was changed by another program since it "
                                                        "was loaded. Overwrite it?");
        if (Dialogs().Choose(WindowCaption(), question, {tr("Overwrite"), tr("Cancel")}, 1, 1) != 0)
            return false;
    }
    if (const int hidden = LinesAfterCtrlZInFile(FileNameBytes(name)); hidden > 0) {
        const QString question =
            shown + QStringLiteral(" holds ") + QString::number(hidden) +
            QStringLiteral(" lines after a Ctrl-Z that the editor did not read. Saving replaces "
                           "them. Save anyway?");
        if (Dialogs().Choose(WindowCaption(), question, {tr("Save"), tr("Cancel")}, 1, 1) != 0)
            return false;
    }
    return true;
}

} // namespace pimo::ui
