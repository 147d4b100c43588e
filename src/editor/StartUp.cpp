#include "StartUp.h"

#include "FileNameText.h"
#include "uMain.h"

#include "controls/DialogService.h"
#include "controls/HandlerGuard.h"
#include "level/ItemKind.h"
#include "levelfile/FileAccess.h"
#include "levelfile/PictureFolder.h"
#include "startup/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <vector>

#ifndef PIMO_VERSION
#define PIMO_VERSION "unknown"
#endif
#ifndef PIMO_BUILD_OUTPUT_DIR
#define PIMO_BUILD_OUTPUT_DIR ""
#endif
#ifndef PIMO_SOURCE_PICTURES
#define PIMO_SOURCE_PICTURES ""
#endif

namespace pimo::ui {

namespace {

std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

PictureFolderChoice FindPictures() {
    PictureFolderPlaces places;
    places.CurrentFolder = S(QDir::currentPath());
    places.ExecutableDir = S(QCoreApplication::applicationDirPath());
    places.BuildOutputDir = PIMO_BUILD_OUTPUT_DIR;
    places.SourcePictures = PIMO_SOURCE_PICTURES;
    return ChoosePictureFolder(places,
                               [](const std::string& path) { return QFileInfo(Q(path)).isDir(); });
}

// What an installation check needs to see: where the pictures came from and
// what the window holds after the start-up load.
void PrintStartedState(TPimoEditor& window) {
    int pictures = 0;
    int letters = 0;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const int kind = window.ItemSlots[slot].Kind;
        auto* image = qobject_cast<TImage*>(window.SlotControls[static_cast<std::size_t>(slot)]);
        if (kind == 0 || image == nullptr || !HasPicture(kind))
            continue;
        ++(image->IsPlaceholder() ? letters : pictures);
    }
    const QString folder = window.PictureFolder();
    std::cout << "pictures: "
              << (folder.isEmpty() ? std::string("none")
                                   : ShownFileName(S(QFileInfo(folder).absoluteFilePath())))
              << "\nfield: " << ShownFileName(FileNameBytes(window.FileNameEdit1->Text()))
              << "\nstatus: " << ShownFileName(S(window.StatusBar1->PanelText(1)))
              << "\nscreen 1: " << ShownFileName(window.EncodeScreen())
              << "\nitems with their picture: " << pictures
              << "\nitems shown as letters: " << letters << std::endl;
}

// While the application object is made, Qt's messages are held back: when
// its platform plugin cannot start (a DISPLAY whose server is gone, a broken
// plugin) Qt ends with qFatal and abort(), and the user gets instead the same
// one line as without a display, and exit status 2. Once the window exists
// the held messages go on to Qt's own handler.
struct HeldMessage {
    QtMsgType Type;
    // Qt keeps these strings for the life of the program.
    const char* File;
    int Line;
    const char* Function;
    const char* Category;
    QString Text;
};
QtMessageHandler qtHandler = nullptr;
QList<HeldMessage>* heldMessages = nullptr;

void HoldStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::vector<std::string> notices;
        for (const HeldMessage& held : *heldMessages)
            notices.push_back(S(held.Text));
        std::cerr << PlatformFailureMessage(notices, S(text)) << '\n';
        std::_Exit(2);
    }
    heldMessages->append(
        {type, context.file, context.line, context.function, context.category, text});
}

void ReleaseStartMessages() {
    if (heldMessages == nullptr)
        return;
    qInstallMessageHandler(qtHandler);
    for (const HeldMessage& m : *heldMessages)
        qt_message_output(m.Type, QMessageLogContext(m.File, m.Line, m.Function, m.Category),
                          m.Text);
    delete heldMessages;
    heldMessages = nullptr;
}

// The boxes of a load-and-exit run: each box's text goes to stderr, on one
// line, and the box is answered at once with its default button, so the
// run never waits for a user who is not there.
class AnsweringDialogs : public DialogService {
  public:
    TModalResult MessageDlg(const QString& caption, const QString& message, TMsgDlgType) override {
        Print("question", caption + QStringLiteral(": ") + message, "Yes");
        return mrYes;
    }
    TModalResult AskSaveChanges(const QString& caption, const QString& message) override {
        Print("question", caption + QStringLiteral(": ") + message, "Save");
        return mrYes;
    }
    void ShowMessage(const QString& message) override { Print("message", message, "OK"); }
    bool ShowError(const QString& message) override {
        ++errors_;
        Print("error", message, "Go on");
        return true;
    }
    QString BrowseFile(QWidget*, const QString&) override { return {}; }

    int Errors() const { return errors_; }

  private:
    static void Print(const char* kind, const QString& text, const char* answer) {
        std::cerr << "pimo-editor: " << kind << " box: " << ShownFileName(S(text)) << " [" << answer
                  << "]\n";
    }
    int errors_ = 0;
};

} // namespace

std::optional<int> HandleCommandLine(int argc, char** argv, EditorCommandLine& line) {
    std::vector<std::string> args;
    for (int k = 1; k < argc; ++k)
        args.emplace_back(argv[k]);
    line = ParseEditorCommandLine(args);
    // A closed or full standard output is reported, as pimo-level does.
    const auto written = [] {
        std::cout.flush();
        if (std::cout)
            return 0;
        std::cerr << "pimo-editor: cannot write to standard output\n";
        return 1;
    };
    switch (line.What) {
    case EditorCommandLine::Action::Help:
        std::cout << EditorUsage() << '\n' << PictureFolderRule();
        return written();
    case EditorCommandLine::Action::Version:
        std::cout << "pimo-editor " << PIMO_VERSION << '\n';
        return written();
    case EditorCommandLine::Action::Error:
        std::cerr << line.Error << '\n';
        return 2;
    case EditorCommandLine::Action::Run:
        break;
    }
    const std::string problem = MissingDisplay(line.Platform, [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value == nullptr ? "" : value);
    });
    if (!problem.empty()) {
        std::cerr << problem << '\n';
        return 2;
    }
    heldMessages = new QList<HeldMessage>();
    qtHandler = qInstallMessageHandler(HoldStartMessages);
    return std::nullopt;
}

void StartEditor(TPimoEditor& window, const EditorCommandLine& line) {
    ReleaseStartMessages();
    const bool exitAfterLoad = qEnvironmentVariableIsSet("PIMO_EDITOR_EXIT_AFTER_LOAD");
    static AnsweringDialogs answering;
    if (exitAfterLoad)
        SetDialogs(&answering);
    const PictureFolderChoice pictures = FindPictures();
    window.SetPictureFolder(Q(pictures.Folder));
    QTimer::singleShot(
        0, &window, [&window, pictures, level = FileNameText(line.Level), exitAfterLoad] {
            if (pictures.Folder.empty()) {
                const QString message = Q(NoPictureFolderMessage(pictures));
                if (exitAfterLoad)
                    std::cerr << S(message) << '\n';
                else
                    Dialogs().ShowMessage(message);
            }
            // A level brought back from a recovery file comes before the one named.
            bool restored = false;
            if (window.Journal != nullptr)
                RunGuarded([&] { restored = window.OfferRecoveredLevels(); });
            bool taken = true; // not refused as no level file at all
            if (!level.isEmpty() && !restored)
                RunGuarded([&] { taken = window.LoadLevelFromCommandLine(level); });
            if (exitAfterLoad) {
                PrintStartedState(window);
                // The level was loaded when it is a file, was not refused, and
                // no error box came up.
                const bool loaded =
                    level.isEmpty() ||
                    (taken && ProbeFile(FileNameBytes(level)).Kind == FileKind::Regular &&
                     answering.Errors() == 0);
                QCoreApplication::exit(loaded ? 0 : 1);
            }
        });
}

} // namespace pimo::ui
