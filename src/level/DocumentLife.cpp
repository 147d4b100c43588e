// The level document's life: a level started afresh or read, a change of
// screen with the auto-return pass, and the storing of the screen being
// edited into its string.
#include "LevelDocument.h"

#include "AutoReturn.h"
#include "DocumentTransaction.h"
#include "ItemKind.h"
#include "Messages.h"
#include "WallColours.h"

#include <stdexcept>

namespace pimo {

namespace {

// Loads a string into the screen being edited, giving each loaded wall the
// colour its row's selector shows at that moment.
class DocumentScreenLoader : public ScreenStateLoader {
  public:
    explicit DocumentScreenLoader(EditedScreen& edited)
        : ScreenStateLoader(edited.State), edited_(edited) {}

    void ClearAllItems() override {
        ScreenStateLoader::ClearAllItems();
        edited_.WallShades.fill(0);
    }
    AddResult AddItem(int kind, int col, int row, int span) override {
        const AddResult added = ScreenStateLoader::AddItem(kind, col, row, span);
        if (added)
            Shade(added.Slot) = static_cast<std::int8_t>(kind == ikWall ? kWhiteWall : 0);
        return added;
    }
    void ColourLoadedWall(int slot, int wallRow) override {
        Shade(slot) =
            static_cast<std::int8_t>(edited_.State.Colours[static_cast<std::size_t>(wallRow)]);
    }

  private:
    std::int8_t& Shade(int slot) { return edited_.WallShades[static_cast<std::size_t>(slot - 1)]; }
    EditedScreen& edited_;
};

} // namespace

ScreenLoadReport LevelDocument::LoadEdited(std::string_view text) {
    DocumentScreenLoader loader(WriteEdited());
    LoadScreen(text, loader);
    return loader.Result();
}

void LevelDocument::StoreEdited() {
    std::string encoded = EncodeCurrentScreen();
    if (encoded != state_.Screens[state_.Current])
        WriteString(state_.Current, std::move(encoded));
}

ScreenLoadReport LevelDocument::Initialise() {
    // Another tab selected: showing tab 1 again runs the change of screen,
    // which stores the empty screen into screen 1 and loads it once more.
    const bool elsewhere = state_.Current != 1;
    EditedScreen& edited = WriteEdited();
    edited.State.Slots.ClearAll();
    edited.WallShades.fill(0);
    WriteCurrent(1);
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (state_.Screens[screen] != kEmptyScreen)
            WriteString(screen, kEmptyScreen);
    ScreenLoadReport report = LoadEdited(state_.Screens[1]);
    if (elsewhere)
        StoreEdited();
    return report;
}

LevelChange LevelDocument::NewLevel(std::optional<std::string> fileName) {
    Transaction op(*this, ChangeKind::New);
    op.Loaded(Initialise());
    std::optional<FileChange> file;
    if (fileName) {
        // A level started afresh belongs to no file, whatever the name: a
        // Save over a file of that name replaces another level.
        DocumentFile after{*fileName, {}};
        file = FileChange{file_.Name, after.Name, file_.Record.Exists, false};
        if (!(after == file_))
            op.Change().File = after;
        file_ = std::move(after);
    }
    op.Change().Status.push_back(kNewLevelMessage);
    op.CountsAsSaved();
    return op.Step("New level", file);
}

LevelChange LevelDocument::OpenLevel(const ScreenStrings& screens, const std::string& stepText,
                                     std::vector<std::string> status,
                                     std::optional<DocumentFile> file) {
    Transaction op(*this, ChangeKind::Open);
    Initialise();
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (state_.Screens[screen] != screens[screen])
            WriteString(screen, screens[screen]);
    op.Change().Status = std::move(status);
    op.Loaded(LoadEdited(state_.Screens[1]));
    std::optional<FileChange> files;
    if (file) {
        files = FileChange{file_.Name, file->Name, file_.Record.Exists, file->Record.Exists};
        if (file->Record.Exists)
            Know(*file);
        if (!(*file == file_))
            op.Change().File = *file;
        file_ = std::move(*file);
    }
    op.CountsAsSaved();
    return op.Step(stepText, files);
}

LevelChange LevelDocument::GoToScreen(int screen, bool autoReturn) {
    if (screen < 1 || screen > ScreenStrings::kScreenCount)
        throw std::out_of_range("screen " + std::to_string(screen) + " is outside 1..20");
    Transaction op(*this, ChangeKind::Navigate);
    StoreEdited();
    WriteCurrent(screen);
    if (autoReturn) {
        ScreenStrings linked = state_.Screens;
        std::vector<std::string> links = AutoReturnPass(linked);
        if (!links.empty()) {
            // The change of screen is no step; the links are one, made on the
            // screen entered: its undo and its redo both show that screen.
            LoadEdited(state_.Screens[screen]);
            op.PassSoFar();
            for (int s = 1; s <= ScreenStrings::kScreenCount; ++s)
                if (linked[s] != state_.Screens[s])
                    WriteString(s, std::move(linked[s]));
            op.Loaded(LoadEdited(state_.Screens[screen]));
            std::string text;
            for (const std::string& link : links)
                text += (text.empty() ? "" : " ") + link;
            op.Change().Status = std::move(links);
            return op.Step(text);
        }
    }
    op.Loaded(LoadEdited(state_.Screens[screen]));
    return op.NoStep();
}

LevelChange LevelDocument::StoreCurrentScreen() {
    Transaction op(*this, ChangeKind::Store);
    StoreEdited();
    return op.NoStep();
}

} // namespace pimo
