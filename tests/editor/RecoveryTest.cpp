// Nothing lost: the recovery journal of the window, the offer to restore at
// the next start, seeded editing journaled at chosen steps and restored byte
// for byte, and a real editor process ended by SIGKILL and by SIGTERM while it
// journals. Also the questions of Save: a file changed by another program (two
// editors on one file), a deleted file, lines after a Ctrl-Z.
#include "EditorTestSupport.h"

#include "DiskWatch.h"
#include "RecoveryJournal.h"
#include "level/ItemKind.h"
#include "levelfile/FileAccess.h"
#include "levelfile/FileRecord.h"
#include "levelfile/LevelFile.h"
#include "levelfile/RecoveryFile.h"

#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTabBar>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pimo;
using namespace pimo::test;

namespace {

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// What a restore must give back: the level as Save writes it, the screen on
// view and the file-name field, as one string.
QByteArray LevelAsJournaled(const ScreenStrings& screens, int current, const std::string& name) {
    return Bytes(LevelFileBytes(screens)) + "screen " + QByteArray::number(current) + "\nname " +
           Bytes(name) + "\n";
}

QByteArray LevelOf(const ui::TPimoEditor& form) {
    return LevelAsJournaled(form.Document().LevelStrings(), form.CurrentScreen,
                            form.FileNameEdit1->Text().toStdString());
}

RecoveryRecord ReadRecord(const QString& path) {
    return ParseRecoveryFile(ReadFile(path).toStdString());
}

// The recovery files of the folder (without their locks).
QStringList RecoveryFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files, QDir::Name);
}

// A recovery file as an editor that was killed leaves it: no lock that runs.
void LeaveOrphan(const QString& folder, const QString& name, const RecoveryRecord& record) {
    QDir().mkpath(folder);
    WritePrivateFile((folder + QLatin1Char('/') + name).toStdString(), RecoveryFileBytes(record));
}

RecoveryRecord SomeLevel(std::int64_t time, const char* name) {
    RecoveryRecord record;
    record.Time = time;
    record.FileName = name;
    record.CurrentScreen = 2;
    record.Screens[1] = "0200c0Wk0Wd0We1D";
    record.Screens[2] = "1000c0Wk0Wd0Wf2B";
    return record;
}

QString Expected(const RecoveryRecord& record) {
    const QString time =
        QDateTime::fromSecsSinceEpoch(record.Time).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return QStringLiteral("PIMO Editor ended without saving changes to ") +
           QString::fromStdString(record.FileName) + QStringLiteral(" (") + time +
           QStringLiteral("). Restore them? [Restore*|Discard|Later]");
}

// ---- Seeded editing, and the child process that is ended by a signal -------

// One seeded action of a user: a placing, a change of screen, a new file
// name, or an undo. `placed` counts the placings not undone (the steps of the
// history); an undo leaves at least one, so the level stays changed and its
// journal stays.
void RandomAction(EditorUnderTest& editor, QRandomGenerator& random, int step, int& placed) {
    ui::TPimoEditor& form = *editor.Form;
    const int kinds[] = {ikSpider, ikBat, ikSnake, ikLight, ikMediKit, ikScorpion};
    switch (random.bounded(5)) {
    case 0:
    case 1:
        if (editor.ClickPalette(kinds[random.bounded(6)]) != 0)
            ++placed;
        break;
    case 2:
        editor.ClickTab(1 + random.bounded(20));
        break;
    case 3:
        form.FileNameEdit1->SetText(QStringLiteral("LEVEL-%1").arg(step));
        break;
    default:
        if (placed > 1) {
            form.EditUndo();
            --placed;
        }
        break;
    }
}

constexpr const char* kChildSeed = "PIMO_RECOVERY_CHILD_SEED";
constexpr const char* kLimitedChild = "PIMO_RECOVERY_LIMITED_CHILD";
constexpr const char* kChildReport = "PIMO_RECOVERY_CHILD_REPORT";

// Before each journal write the child appends what it is about to write to
// the report: "BEGIN n\n", n bytes, "END\n". A kill may cut the last entry.
void AppendReport(int fd, const QByteArray& level) {
    const QByteArray entry = "BEGIN " + QByteArray::number(level.size()) + "\n" + level + "END\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, entry.constData(), entry.size());
}

QList<QByteArray> ReadReports(const QString& path) {
    QList<QByteArray> entries;
    const QByteArray all = ReadFile(path);
    qsizetype at = 0;
    while (at < all.size()) {
        if (!all.mid(at).startsWith("BEGIN "))
            break;
        const qsizetype lineEnd = all.indexOf('\n', at);
        if (lineEnd < 0)
            break;
        const qsizetype size = all.mid(at + 6, lineEnd - at - 6).toLongLong();
        if (lineEnd + 1 + size + 4 > all.size() || all.mid(lineEnd + 1 + size, 4) != "END\n")
            break;
        entries << all.mid(lineEnd + 1, size);
        at = lineEnd + 1 + size + 4;
    }
    return entries;
}

// The child: an editor editing without a pause and writing its journal at
// every third step or so, until a signal ends it. It turns its event loop
// after each step, where an ending signal arrives.
int RunChild() {
    const quint32 seed = qEnvironmentVariable(kChildSeed).toUInt();
    const int report = ::open(qEnvironmentVariable(kChildReport).toLocal8Bit().constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    WorkFolder folder;
    EditorUnderTest editor;
    ui::TPimoEditor& form = *editor.Form;
    form.StartRecovery(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/pimo-editor"));
    form.Journal->BeforeWrite = [report](const RecoveryRecord& record) {
        AppendReport(report,
                     LevelAsJournaled(record.Screens, record.CurrentScreen, record.FileName));
    };
    QRandomGenerator random(seed);
    int placed = 0;
    for (int step = 0;; ++step) {
        RandomAction(editor, random, step, placed);
        if (random.bounded(3) == 0)
            form.Journal->Flush();
        QCoreApplication::processEvents();
    }
}

// An editor under a file size limit (set by the parent): makes a change, says
// what the status line tells of its journal, and waits for its end.
int RunLimitedChild() {
    WorkFolder folder;
    EditorUnderTest editor;
    ui::TPimoEditor& form = *editor.Form;
    form.StartRecovery(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/pimo-editor"));
    editor.ClickPalette(ikSpider);
    form.Journal->Flush();
    std::cout << editor.Status().toStdString() << std::endl;
    for (;;)
        QTest::qWait(50);
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { state_ = std::make_unique<QTemporaryDir>(); }

    // ---- The journal -------------------------------------------------------

    void changesReachTheJournalAndANormalEndRemovesIt() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& form = *editor.Form;
        form.StartRecovery(Folder());
        QCOMPARE(RecoveryFiles(Folder()), QStringList());
        editor.ClickPalette(ikSpider);
        form.Journal->Flush(); // writes only what a change made due
        QCOMPARE(form.Journal->Writes(), 1);
        const RecoveryRecord written = ReadRecord(form.Journal->Path());
        QCOMPARE(written.Screens, form.Document().LevelStrings());
        QCOMPARE(written.CurrentScreen, 1);
        QCOMPARE(QString::fromStdString(written.FileName), form.FileNameEdit1->Text());

        // A dialog opens: what it asks about is kept at once.
        editor.ClickPalette(ikBat);
        editor.Dialogs.Answers.push_back(ui::mrNo);
        editor.Click(form.BitBtnNew);
        QCOMPARE(form.Journal->Writes(), 2);
        QCOMPARE(ReadRecord(form.Journal->Path()).Screens, form.Document().LevelStrings());

        // Saved: nothing to recover.
        form.FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        editor.Click(form.BitBtnSave);
        QCOMPARE(RecoveryFiles(Folder()), QStringList());
        editor.ClickPalette(ikSnake);
        form.Journal->Flush();
        QCOMPARE(RecoveryFiles(Folder()).size(), 1);
        // Closed after Discard: a normal end leaves nothing, the lock gone too.
        editor.Dialogs.Answers.push_back(ui::mrNo);
        QVERIFY(form.close());
        QCOMPARE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // ---- Restore on start --------------------------------------------------

    void aStartOffersEachLevelNewestFirst() {
        const RecoveryRecord older = SomeLevel(1797000000, "OLDER");
        const RecoveryRecord newer = SomeLevel(1797000600, "DSK\\NEWER");
        LeaveOrphan(Folder(), QStringLiteral("a.recovery"), older);
        LeaveOrphan(Folder(), QStringLiteral("b.recovery"), newer);
        {
            WorkFolder folder;
            EditorUnderTest editor;
            editor.Form->StartRecovery(Folder());
            editor.Dialogs.Choices = {QStringLiteral("Later"), QStringLiteral("Discard")};
            QVERIFY(!editor.Form->OfferRecoveredLevels());
            QCOMPARE(editor.Dialogs.Questions, QStringList({Expected(newer), Expected(older)}));
            QVERIFY(!editor.Form->Document().IsModified());
        }
        QCOMPARE(RecoveryFiles(Folder()), QStringList({QStringLiteral("b.recovery")}));

        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& form = *editor.Form;
        form.StartRecovery(Folder());
        editor.Dialogs.Choices = {QStringLiteral("Restore")};
        QVERIFY(form.OfferRecoveredLevels());
        QCOMPARE(form.Document().LevelStrings(), newer.Screens);
        QCOMPARE(form.CurrentScreen, 2);
        QCOMPARE(form.TabScreen->TabIndex(), 1);
        QCOMPARE(form.FileNameEdit1->Text(), QStringLiteral("DSK\\NEWER"));
        QVERIFY(form.Document().IsModified()); // the close question will ask
        // The old file went once this editor's own journal held the level.
        QCOMPARE(RecoveryFiles(Folder()),
                 QStringList({QFileInfo(form.Journal->Path()).fileName()}));
        QCOMPARE(ReadRecord(form.Journal->Path()).Screens, newer.Screens);
    }

    void aRunningEditorsFileIsNotOfferedAndADamagedOneIsSetAside() {
        WorkFolder folder;
        EditorUnderTest running;
        running.Form->StartRecovery(Folder());
        running.ClickPalette(ikSpider);
        running.Form->Journal->Flush();
        const std::string good = RecoveryFileBytes(SomeLevel(1797000000, "CUT"));
        QDir().mkpath(Folder());
        WritePrivateFile((Folder() + QStringLiteral("/cut.recovery")).toStdString(),
                         good.substr(0, good.size() / 2));

        auto second = std::make_unique<ui::TPimoEditor>();
        second->StartRecovery(Folder());
        QVERIFY(!second->OfferRecoveredLevels());
        QCOMPARE(running.Dialogs.Questions, QStringList());
        const QString status = second->StatusBar1->PanelText(1);
        QVERIFY2(status.startsWith(QStringLiteral("Recovery file ")) &&
                     status.contains(QStringLiteral("cut.recovery.damaged")),
                 qPrintable(status));
        QVERIFY(!status.contains(QLatin1Char('\n')));
        QVERIFY(QFile::exists(Folder() + QStringLiteral("/cut.recovery.damaged")));
        QVERIFY(QFile::exists(running.Form->Journal->Path()));
    }

    // ---- Seeded editing, and the ends of a process ------------------------

    // Seeded editing with the journal written at chosen steps: each write
    // holds what the window shows, and once the editor is gone without its
    // normal end (its lock goes with it, the journal stays), the next start
    // restores the last write byte for byte; what came after it is lost.
    void theLastJournaledLevelIsRestoredByteForByte_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 4; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }
    void theLastJournaledLevelIsRestoredByteForByte() {
        QFETCH(quint32, seed);
        QByteArray written; // what the last write held
        {
            WorkFolder folder;
            EditorUnderTest editor;
            ui::TPimoEditor& form = *editor.Form;
            form.StartRecovery(Folder());
            form.Journal->BeforeWrite = [&written](const RecoveryRecord& record) {
                written = LevelAsJournaled(record.Screens, record.CurrentScreen, record.FileName);
            };
            QRandomGenerator random(seed);
            int placed = 0;
            for (int step = 0; step < 60; ++step) {
                RandomAction(editor, random, step, placed);
                if (random.bounded(4) != 0)
                    continue;
                const int writes = form.Journal->Writes();
                form.Journal->Flush();
                if (form.Journal->Writes() > writes)
                    QCOMPARE(written, LevelOf(form));
            }
            QVERIFY(!written.isEmpty());
            // Changed once more after the last write: lost with the editor.
            QVERIFY(editor.ClickPalette(ikBat) != 0);
        }
        WorkFolder folder;
        EditorUnderTest editor;
        editor.Form->StartRecovery(Folder());
        editor.Dialogs.Choices = {QStringLiteral("Restore")};
        QVERIFY(editor.Form->OfferRecoveredLevels());
        QCOMPARE(LevelOf(*editor.Form), written);
    }

    // A real editor process, journaling again and again, ended by a signal
    // once it has written twice: after SIGKILL the next start restores its
    // last write or, killed within a write, the one before (each write whole
    // or not at all); after SIGTERM, an ending signal, what it had not yet
    // written is written at once before it ends.
    void endedByASignalTheNextStartRestoresTheLevel_data() {
        QTest::addColumn<int>("signal");
        QTest::addRow("SIGKILL") << int(SIGKILL);
        QTest::addRow("SIGTERM") << int(SIGTERM);
    }
    void endedByASignalTheNextStartRestoresTheLevel() {
        QFETCH(int, signal);
        const QString report = state_->filePath(QStringLiteral("report"));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildSeed), QString::number(7));
        environment.insert(QString::fromLatin1(kChildReport), report);
        environment.insert(QStringLiteral("XDG_STATE_HOME"), state_->path());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        // Three writes begun: two of them are complete.
        QTRY_VERIFY_WITH_TIMEOUT(ReadReports(report).size() >= 3, 30000);
        ::kill(static_cast<pid_t>(child.processId()), signal);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), signal);

        const QList<QByteArray> reports = ReadReports(report);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& form = *editor.Form;
        form.StartRecovery(Folder());
        editor.Dialogs.Choices = {QStringLiteral("Restore")};
        QVERIFY(form.OfferRecoveredLevels());
        QCOMPARE(editor.Dialogs.Questions.size(), 1);
        const QByteArray restored = LevelOf(form);
        if (signal == SIGKILL) {
            QVERIFY2(restored == reports.last() || restored == reports[reports.size() - 2],
                     restored.constData());
        } else {
            QCOMPARE(restored, reports.last()); // written at once before the end
        }
    }

    // ---- Save over a file changed, deleted or holding hidden lines ---------

    void twoEditorsOnOneFileTheSecondSaveAsks() {
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), "0000c0Wk0Wd0W\r\n"));
        EditorUnderTest first;
        first.Form->LoadLevelFromCommandLine(QStringLiteral("LEVEL"));
        auto second = std::make_unique<ui::TPimoEditor>();
        second->LoadLevelFromCommandLine(QStringLiteral("LEVEL"));
        ui::DocumentAccess::Of(*second).PlaceFromPalette(ikBat);
        second->BitBtnSaveClick();
        const QByteArray secondBytes = ReadFile(folder.Path(QStringLiteral("LEVEL")));
        QTRY_COMPARE(first.Status(), QStringLiteral("LEVEL was changed by another program."));

        first.ClickPalette(ikSpider);
        const QString question = QStringLiteral("LEVEL was changed by another program since it "
                                                "was loaded. Overwrite it? [Overwrite|Cancel*]");
        first.Click(first.Form->BitBtnSave); // answered Cancel, the default
        QCOMPARE(first.Dialogs.Questions, QStringList{question});
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("LEVEL"))), secondBytes);
        QVERIFY(first.Form->Document().IsModified());

        first.Dialogs.Choices = {QStringLiteral("Overwrite")};
        first.Click(first.Form->BitBtnSave);
        QCOMPARE(first.Dialogs.Questions, QStringList({question, question}));
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("LEVEL"))),
                 Bytes(LevelFileBytes(first.Form->Document().LevelStrings())));
        QVERIFY(!first.Form->Document().IsModified());
        // Saved: what is on disk is the editor's again, and no question follows.
        first.ClickPalette(ikSnake);
        first.Click(first.Form->BitBtnSave);
        QCOMPARE(first.Dialogs.Questions.size(), 2);
    }

    void aDeletedFileIsSimplyWrittenAgain() {
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), "0000c0Wk0Wd0W\r\n"));
        EditorUnderTest editor;
        editor.Form->LoadLevelFromCommandLine(QStringLiteral("LEVEL"));
        QVERIFY(QFile::remove(folder.Path(QStringLiteral("LEVEL"))));
        editor.ClickPalette(ikSpider);
        editor.Click(editor.Form->BitBtnSave);
        QCOMPARE(editor.Dialogs.Questions, QStringList());
        QCOMPARE(editor.Status(), QStringLiteral("File LEVEL saved."));
        QVERIFY(QFile::exists(folder.Path(QStringLiteral("LEVEL"))));
    }

    // A 6-screen level with a Ctrl-Z after line 2 is read as 2 screens; Save
    // asks before it drops the 4 lines the editor did not read.
    void saveAsksBeforeItDropsTheLinesAfterACtrlZ() {
        WorkFolder folder;
        QByteArray file;
        for (int k = 1; k <= 6; ++k) {
            if (k == 3)
                file += '\x1A';
            file += "0000c0Wk0Wd0We1" + QByteArray::number(k) + "\r\n";
        }
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), file));
        EditorUnderTest editor;
        editor.Form->LoadLevelFromCommandLine(QStringLiteral("LEVEL"));
        const QString question =
            QStringLiteral("LEVEL holds 4 lines after a Ctrl-Z that the editor did not read. "
                           "Saving replaces them. Save anyway? [Save|Cancel*]");
        editor.Click(editor.Form->BitBtnSave);
        QCOMPARE(editor.Dialogs.Questions, QStringList{question});
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("LEVEL"))), file);

        editor.Dialogs.Choices = {QStringLiteral("Save")};
        editor.Click(editor.Form->BitBtnSave);
        QCOMPARE(editor.Status(), QStringLiteral("File LEVEL saved."));
        QCOMPARE(ParseLevelFile(ReadFile(folder.Path(QStringLiteral("LEVEL"))).toStdString())
                     .LinesStored,
                 2);
    }

    // ---- The journal knows the file it was about ----------------------------

    // Killed with unsaved work; the level file changed by another program
    // before the next start; Restore, then Save asks before it replaces what
    // that program wrote. Unchanged, Save asks nothing.
    void aRestoredLevelStillAsksBeforeItReplacesAChangedFile() {
        for (const bool changed : {true, false}) {
            const QByteArray name = changed ? "changed" : "unchanged";
            WorkFolder folder;
            QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), "0000c0Wk0Wd0W\r\n"));
            RecoveryRecord journaled;
            {
                QTemporaryDir first;
                EditorUnderTest editor;
                editor.Form->StartRecovery(first.path());
                editor.Form->LoadLevelFromCommandLine(QStringLiteral("LEVEL"));
                editor.ClickPalette(ikSpider);
                editor.Form->Journal->Flush();
                journaled = ReadRecord(editor.Form->Journal->Path());
            }
            LeaveOrphan(Folder(), QStringLiteral("killed.recovery"), journaled);
            const QByteArray other = "0300c0Wk0Wd0W\r\n0000c0Wk0Wd0W\r\n";
            if (changed)
                QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), other));

            {
                EditorUnderTest editor;
                ui::TPimoEditor& form = *editor.Form;
                form.StartRecovery(Folder());
                editor.Dialogs.Choices = {QStringLiteral("Restore")};
                QVERIFY2(form.OfferRecoveredLevels(), name);
                editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_S));
                if (changed) {
                    QCOMPARE(editor.Dialogs.Questions.mid(1),
                             QStringList{QStringLiteral(
                                 "LEVEL was changed by another program since it was loaded. "
                                 "Overwrite it? [Overwrite|Cancel*]")});
                    QCOMPARE(ReadFile(folder.Path(QStringLiteral("LEVEL"))), other);
                    QVERIFY(form.Document().IsModified());
                } else {
                    QCOMPARE(editor.Dialogs.Questions.size(), 1);
                    QCOMPARE(editor.Status(), QStringLiteral("File LEVEL saved."));
                }
                editor.Form->EndNormally();
            }
            QDir(Folder()).removeRecursively();
        }
    }

    // A journal of an earlier editor kept no record of the file: a Save after
    // its restore asks whenever the file exists, as nothing tells it is the same.
    void aJournalWithoutTheFilesRecordAsksBeforeSavingOverIt() {
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LEVEL")), "0000c0Wk0Wd0W\r\n"));
        std::string older = RecoveryFileBytes(SomeLevel(1797000000, "LEVEL"));
        older = older.substr(0, older.rfind("hash "));
        older.replace(older.find(" file 2"), 7, " file 1");
        older.erase(older.find("\nfile ") + 1, older.find("\nstring ") - older.find("\nfile "));
        older += "hash " +
                 QByteArray::number(qulonglong(HashBytes(older)), 16)
                     .rightJustified(16, '0')
                     .toStdString() +
                 "\n";
        QDir().mkpath(Folder());
        WritePrivateFile((Folder() + QStringLiteral("/old.recovery")).toStdString(), older);
        EditorUnderTest editor;
        editor.Form->StartRecovery(Folder());
        editor.Dialogs.Choices = {QStringLiteral("Restore")};
        QVERIFY(editor.Form->OfferRecoveredLevels());
        editor.Click(editor.Form->BitBtnSave);
        QCOMPARE(editor.Dialogs.Questions.size(), 2);
        QVERIFY(editor.Dialogs.Questions[1].startsWith(QStringLiteral("LEVEL was changed")));
    }

    // ---- A journal that cannot be written ----------------------------------

    // The state folder's place taken by a file: the status line says so once,
    // the next changes try again (without saying it again), and once the
    // place is free the journal is written.
    void aJournalThatCannotBeWrittenIsToldOnceAndTriedAgain() {
        WorkFolder folder;
        QVERIFY(WriteFile(Folder(), "a file, not a folder"));
        EditorUnderTest editor;
        ui::TPimoEditor& form = *editor.Form;
        form.StartRecovery(Folder());
        QSignalSpy told(form.Journal, &ui::RecoveryJournal::CannotWrite);
        editor.ClickPalette(ikSpider);
        form.Journal->Flush();
        const QString message = QStringLiteral("Recovery file cannot be written: ") + Folder() +
                                QStringLiteral(": Not a directory.");
        QCOMPARE(editor.Status(), message);
        QCOMPARE(form.Journal->LastError(), message);
        form.SetStatus(QStringLiteral("something else"));
        editor.ClickPalette(ikBat);
        form.Journal->Flush();
        QCOMPARE(told.size(), 1);
        QCOMPARE(editor.Status(), QStringLiteral("something else"));
        QCOMPARE(form.Journal->LastError(), message);
        QCOMPARE(form.Journal->Writes(), 0);

        QVERIFY(QFile::remove(Folder()));
        editor.ClickPalette(ikSnake);
        form.Journal->Flush();
        QCOMPARE(form.Journal->Writes(), 1);
        QVERIFY(form.Journal->LastError().isEmpty());
        QCOMPARE(ReadRecord(form.Journal->Path()).Screens, form.Document().LevelStrings());
    }

    // Under `ulimit -f 0` no journal can be written: the editor lives on, says
    // so ("File too large"), leaves no empty lock behind, and at SIGTERM says
    // on stderr that the changes could not be kept before it ends.
    void underAFileSizeLimitTheJournalFailsAndASignalSaysSo() {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kLimitedChild), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), state_->path());
        child.setProcessEnvironment(environment);
        child.setChildProcessModifier([] {
            const rlimit limit{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains('\n'), 30000);
        QCOMPARE(out,
                 "Recovery file cannot be written: " + Folder().toUtf8() + ": File too large.\n");
        QCOMPARE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), int(SIGTERM));
        const QByteArray err = child.readAllStandardError();
        QVERIFY2(err.endsWith("pimo-editor: ended by SIGTERM: the unsaved changes could not be "
                              "kept. Recovery file cannot be written: " +
                              Folder().toUtf8() + ": File too large.\n"),
                 err.constData());
    }

    // ---- Whose journals are offered ----------------------------------------

    // Only the user's own journal, mode 0600, in a folder no one else may
    // write to, is offered; another's is set aside with one status line and
    // never restored (it could name any file of the user's to write over).
    void onlyTheUsersOwnJournalsAreOffered() {
        const struct {
            const char* Name;
            std::function<void(const QString& file)> Plant;
            QString Why;
        } cases[] = {
            {"another user's",
             [](const QString& file) {
                 QCOMPARE(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
             },
             QStringLiteral("it belongs to another user (65534)")},
            {"readable by others",
             [](const QString& file) {
                 QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
             },
             QStringLiteral("its mode is 0644, not 0600")},
            {"a symbolic link",
             [](const QString& file) {
                 QVERIFY(QFile::rename(file, file + QStringLiteral(".target")));
                 QVERIFY(QFile::link(file + QStringLiteral(".target"), file));
             },
             QStringLiteral("it is a symbolic link")},
            {"in a folder others may write to",
             [](const QString& file) {
                 QCOMPARE(::chmod(QFile::encodeName(QFileInfo(file).path()).constData(), 01777), 0);
             },
             QStringLiteral("other users may write to the folder")},
        };
        for (const auto& c : cases) {
            const QByteArray name = c.Name;
            QDir(Folder()).removeRecursively();
            const QString file = Folder() + QStringLiteral("/planted.recovery");
            LeaveOrphan(Folder(), QStringLiteral("planted.recovery"),
                        SomeLevel(1797000000, "/home/user/.bashrc"));
            c.Plant(file);
            WorkFolder folder;
            EditorUnderTest editor;
            editor.Form->StartRecovery(Folder());
            editor.Dialogs.Choices = {QStringLiteral("Restore")};
            QVERIFY2(!editor.Form->OfferRecoveredLevels(), name);
            QVERIFY2(editor.Dialogs.Questions.isEmpty(), name);
            QVERIFY2(!editor.Form->Document().IsModified(), name);
            QCOMPARE(editor.Status(), QStringLiteral("Recovery file ") + file +
                                          QStringLiteral(" is not offered: ") + c.Why +
                                          QStringLiteral("; set aside as ") + file +
                                          QStringLiteral(".untrusted."));
            QVERIFY2(!QFileInfo::exists(file) &&
                         QFileInfo(file + QStringLiteral(".untrusted")).isSymLink() ==
                             (name == "a symbolic link"),
                     name);
        }
    }

    // ---- What a killed editor left -----------------------------------------

    // Killed in the middle of its first journal write: the complete
    // temporary file is offered as the journal; one cut short, and one older
    // than the journal beside it, are removed; and the locks of editors that
    // died without a journal go.
    void whatAKilledWriteLeftIsOfferedOrRemoved() {
        QDir().mkpath(Folder());
        const auto plant = [this](const QString& name, const std::string& bytes) {
            WritePrivateFile((Folder() + QLatin1Char('/') + name).toStdString(), bytes);
        };
        const RecoveryRecord first = SomeLevel(1797000600, "FIRST");
        const std::string whole = RecoveryFileBytes(first);
        plant(QStringLiteral("editor-1-1.recovery.tmp-Ab12Cd"), whole);
        plant(QStringLiteral("editor-2-2.recovery.tmp-Ef34Gh"), whole.substr(0, whole.size() / 2));
        plant(QStringLiteral("editor-3-3.recovery"),
              RecoveryFileBytes(SomeLevel(1797000000, "THIRD")));
        plant(QStringLiteral("editor-3-3.recovery.tmp-Ij56Kl"),
              RecoveryFileBytes(SomeLevel(1796000000, "OLDER")));
        // The lock of an editor that died after its journal was removed (a Save).
        const pid_t dead = ::fork();
        if (dead == 0) {
            QLockFile lock(Folder() + QStringLiteral("/editor-4-4.recovery.lock"));
            ::_exit(lock.tryLock(0) ? 0 : 1); // no destructor runs, as after SIGKILL
        }
        int status = 0;
        QCOMPARE(::waitpid(dead, &status, 0), dead);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        WorkFolder folder;
        EditorUnderTest editor;
        editor.Form->StartRecovery(Folder());
        editor.Dialogs.Choices = {QStringLiteral("Later"), QStringLiteral("Later")};
        QVERIFY(!editor.Form->OfferRecoveredLevels());
        QCOMPARE(editor.Dialogs.Questions,
                 QStringList({Expected(first), Expected(SomeLevel(1797000000, "THIRD"))}));
        QCOMPARE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({QStringLiteral("editor-1-1.recovery"),
                              QStringLiteral("editor-3-3.recovery")}));
        QCOMPARE(ReadRecord(Folder() + QStringLiteral("/editor-1-1.recovery")), first);
    }

    // ---- A name longer than the screen -------------------------------------

    void aVeryLongNameIsCutInTheQuestionAndWholeInItsDetails() {
        const std::string longName = "DSK\\" + std::string(100000, 'L') + ".lvl";
        LeaveOrphan(Folder(), QStringLiteral("long.recovery"),
                    SomeLevel(1797000000, longName.c_str()));
        WorkFolder folder;
        EditorUnderTest editor;
        editor.Form->StartRecovery(Folder());
        QVERIFY(!editor.Form->OfferRecoveredLevels());
        QCOMPARE(editor.Dialogs.Questions.size(), 1);
        const QString question = editor.Dialogs.Questions[0];
        QVERIFY2(question.size() < 250, qPrintable(question.left(300)));
        QVERIFY(question.startsWith(QStringLiteral("PIMO Editor ended without saving changes to "
                                                   "DSK\\LLL")));
        QVERIFY(question.contains(QStringLiteral("L\u2026L")));
        QVERIFY(question.contains(QStringLiteral("LLL.lvl (")));
        QCOMPARE(editor.Dialogs.Details, QStringList{QStringLiteral("The whole file name: ") +
                                                     QString::fromStdString(longName)});
    }

  private:
    QString Folder() const { return state_->filePath(QStringLiteral("pimo-editor")); }
    std::unique_ptr<QTemporaryDir> state_;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildSeed))
        return RunChild();
    if (qEnvironmentVariableIsSet(kLimitedChild))
        return RunLimitedChild();
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecoveryTest.moc"
