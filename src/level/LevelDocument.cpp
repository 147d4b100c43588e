// The level document's core: its state and the setters every write goes
// through, the frame of one transaction, the listeners, the history's moves
// and the saved state. The operations themselves are in DocumentEdits.cpp
// (the screen being edited), DocumentScreens.cpp (screens as units) and
// DocumentLife.cpp (new, open, change of screen, store).
#include "LevelDocument.h"

#include "DocumentTransaction.h"
#include "ScreenEncoder.h"

#include <algorithm>
#include <stdexcept>

namespace pimo {

namespace {

DocumentState StartState() {
    DocumentState state;
    // The colour selectors start without a selection, until the window first
    // becomes active and gives them their defaults.
    state.Edited.State.Colours = {-1, -1, -1};
    return state;
}

void CheckSlot(int slot) {
    if (slot < 1 || slot > ItemSlotTable::kSlotCount)
        throw std::out_of_range("slot " + std::to_string(slot) + " is outside 1..100");
}

void CheckScreenNumber(int screen) {
    if (screen < 1 || screen > ScreenStrings::kScreenCount)
        throw std::out_of_range("screen " + std::to_string(screen) + " is outside 1..20");
}

} // namespace

bool SameLevel(const ScreenStrings& a, const ScreenStrings& b) {
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (a[screen] != b[screen] && NormalizeScreen(a[screen]) != NormalizeScreen(b[screen]))
            return false;
    return true;
}

// ---- Subscriptions ----------------------------------------------------------------

struct Subscription::List {
    std::vector<std::pair<int, LevelDocument::Listener>> First;
    std::vector<std::pair<int, LevelDocument::Listener>> Last;
    int Next = 0;
};

Subscription::Subscription(Subscription&& other) noexcept
    : list_(std::move(other.list_)), id_(other.id_) {
    other.list_.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        list_ = std::move(other.list_);
        id_ = other.id_;
        other.list_.reset();
    }
    return *this;
}

void Subscription::Reset() {
    if (const std::shared_ptr<List> list = list_.lock()) {
        const auto mine = [this](const auto& entry) { return entry.first == id_; };
        std::erase_if(list->First, mine);
        std::erase_if(list->Last, mine);
    }
    list_.reset();
}

Subscription LevelDocument::Subscribe(Listener listener) const {
    listeners_->First.emplace_back(++listeners_->Next, std::move(listener));
    return Subscription(listeners_, listeners_->Next);
}

Subscription LevelDocument::SubscribeLast(Listener listener) const {
    listeners_->Last.emplace_back(++listeners_->Next, std::move(listener));
    return Subscription(listeners_, listeners_->Next);
}

LevelChange LevelDocument::Announce(LevelChange change) {
    if (change.Empty())
        return change;
    // Copies: a listener may unsubscribe while it is told.
    const auto first = listeners_->First;
    const auto last = listeners_->Last;
    struct Announcing {
        bool& flag;
        explicit Announcing(bool& f) : flag(f) { flag = true; }
        ~Announcing() { flag = false; }
    } announcing(announcing_);
    for (const auto& [id, listener] : first)
        listener(change);
    for (const auto& [id, listener] : last)
        listener(change);
    return change;
}

// ---- State ---------------------------------------------------------------------

LevelDocument::LevelDocument()
    : state_(StartState()), savedLevel_(LevelOf(state_)),
      listeners_(std::make_shared<Subscription::List>()) {}

LevelDocument::~LevelDocument() = default;

LevelDocument::LevelDocument(const LevelDocument& other)
    : state_(other.state_), file_(other.file_), known_(other.known_), recorder_(other.recorder_),
      savedRevision_(other.savedRevision_), savedLevel_(other.savedLevel_),
      listeners_(std::make_shared<Subscription::List>()) {}

LevelDocument& LevelDocument::operator=(const LevelDocument& other) {
    if (this != &other) {
        state_ = other.state_;
        file_ = other.file_;
        known_ = other.known_;
        recorder_ = other.recorder_;
        savedRevision_ = other.savedRevision_;
        savedLevel_ = other.savedLevel_;
    }
    return *this;
}

int LevelDocument::WallShade(int slot) const {
    CheckSlot(slot);
    return state_.Edited.WallShades[static_cast<std::size_t>(slot - 1)];
}

std::string LevelDocument::EncodeCurrentScreen() const {
    return EncodeScreen(state_.Edited.State);
}

ScreenStrings LevelDocument::LevelStrings() const {
    return LevelOf(state_);
}

std::string LevelDocument::LevelString(int screen) const {
    CheckScreenNumber(screen);
    return screen == state_.Current ? EncodeCurrentScreen() : state_.Screens[screen];
}

// ---- Setters -------------------------------------------------------------------

void LevelDocument::WriteString(int screen, std::string text) {
    CheckScreenNumber(screen);
    touched_.String(state_, screen);
    state_.Screens[screen] = std::move(text);
}

TItemSlot& LevelDocument::WriteSlot(int slot) {
    CheckSlot(slot);
    touched_.Slot(state_, slot);
    return state_.Edited.State.Slots[slot];
}

void LevelDocument::FreeSlot(int slot) {
    WriteSlot(slot);
    state_.Edited.State.Slots.Clear(slot);
    state_.Edited.WallShades[static_cast<std::size_t>(slot - 1)] = 0;
}

AddResult LevelDocument::AddSlot(int kind, int col, int row, int span) {
    ItemSlotTable& slots = state_.Edited.State.Slots;
    const int free = slots.FirstFreeSlot();
    // A refusal writes nothing: the table refuses before it looks for room,
    // or finds none.
    if (free != 0)
        touched_.Slot(state_, free);
    return slots.Add(kind, col, row, span);
}

void LevelDocument::SetShade(int slot, int shade) {
    CheckSlot(slot);
    touched_.Slot(state_, slot);
    state_.Edited.WallShades[static_cast<std::size_t>(slot - 1)] = static_cast<std::int8_t>(shade);
}

EditedScreen& LevelDocument::WriteEdited() {
    touched_.AllSlots(state_);
    return state_.Edited;
}

ScreenState& LevelDocument::WriteFields() {
    // The fields were noted when the transaction began.
    return state_.Edited.State;
}

void LevelDocument::WriteCurrent(int screen) {
    CheckScreenNumber(screen);
    state_.Current = screen;
}

void LevelDocument::Restore(const StateDiff& diff, bool before) {
    for (const StateDiff::StringChange& change : diff.Strings)
        touched_.String(state_, change.Screen);
    for (const StateDiff::SlotChange& change : diff.Slots)
        touched_.Slot(state_, change.Slot);
    if (before)
        diff.RestoreBefore(state_);
    else
        diff.RestoreAfter(state_);
}

// ---- One transaction --------------------------------------------------------------

LevelDocument::Transaction::Transaction(LevelDocument& document, ChangeKind kind, bool keepHeld)
    : document_(document) {
    if (document_.announcing_)
        throw std::logic_error("a level document operation called by one of its listeners");
    if (document_.running_ != nullptr)
        throw std::logic_error("a level document operation within another");
    if (!keepHeld)
        document_.recorder_.CloseHeld();
    document_.running_ = this;
    document_.touched_.Begin(document_.state_);
    wasModified_ = document_.IsModified();
    change_.Kind = kind;
}

LevelDocument::Transaction::~Transaction() {
    if (ended_)
        return;
    // Left by an exception: what was touched goes back as it was.
    document_.touched_.Diff(document_.state_).RestoreBefore(document_.state_);
    document_.running_ = nullptr;
}

void LevelDocument::Transaction::Loaded(const ScreenLoadReport& report) {
    change_.ScreenRebuilt = true;
    change_.Notices.insert(change_.Notices.end(), report.Messages.begin(), report.Messages.end());
    change_.PreviewUp = report.PreviewUp;
    change_.PreviewDown = report.PreviewDown;
}

void LevelDocument::Transaction::PassSoFar() {
    const StateDiff sofar = document_.touched_.Diff(document_.state_);
    document_.recorder_.Pass(sofar);
    passed_ = passed_ ? passed_->Then(sofar) : sofar;
    document_.touched_.Begin(document_.state_);
}

LevelChange LevelDocument::Transaction::Step(const std::string& text,
                                             std::optional<FileChange> file) {
    const StateDiff diff = document_.touched_.Diff(document_.state_);
    if (document_.recorder_.Step(text, diff, std::move(file))) {
        change_.StepText = text;
        change_.HistoryChanged = true;
    }
    return End(diff);
}

LevelChange LevelDocument::Transaction::NoStep() {
    const StateDiff diff = document_.touched_.Diff(document_.state_);
    document_.recorder_.Pass(diff);
    return End(diff);
}

LevelChange LevelDocument::Transaction::Hold(const std::string& text) {
    const StateDiff diff = document_.touched_.Diff(document_.state_);
    document_.recorder_.Hold(diff, text);
    return End(diff);
}

LevelChange LevelDocument::Transaction::CommitHeld(const std::string& text) {
    const StateDiff diff = document_.touched_.Diff(document_.state_);
    if (document_.recorder_.CommitHeld(text, diff)) {
        change_.StepText = text;
        change_.HistoryChanged = true;
    }
    return End(diff);
}

LevelChange LevelDocument::Transaction::Finish() {
    return End(document_.touched_.Diff(document_.state_));
}

LevelChange LevelDocument::Transaction::End(const StateDiff& last) {
    const StateDiff whole = passed_ ? passed_->Then(last) : last;
    if (countsAsSaved_)
        document_.savedRevision_ = document_.recorder_.Revision();
    const ScreenState& screen = document_.state_.Edited.State;
    LevelChange& change = change_;
    for (const StateDiff::StringChange& s : whole.Strings)
        change.Screens.push_back(s.Screen);
    change.CurrentBefore = whole.CurrentBefore;
    change.CurrentAfter = whole.CurrentAfter;
    if (whole.CurrentBefore != whole.CurrentAfter)
        change.ScreenRebuilt = true;
    if (change.ScreenRebuilt) {
        change.Slots.clear();
    } else {
        for (const StateDiff::SlotChange& s : whole.Slots)
            change.Slots.push_back(s.Slot);
        change.Slots.insert(change.Slots.end(), named_.begin(), named_.end());
        std::sort(change.Slots.begin(), change.Slots.end());
        change.Slots.erase(std::unique(change.Slots.begin(), change.Slots.end()),
                           change.Slots.end());
    }
    change.Selections = whole.ColoursBefore != whole.ColoursAfter;
    change.Neighbours = whole.NeighboursBefore != whole.NeighboursAfter;
    change.Water = whole.WaterBefore != whole.WaterAfter;
    // The previews show the neighbours' strings: drawn afresh when the
    // neighbours, the screen or a previewed string changed.
    if (change.PreviewUp < 0) {
        const int up = std::max(0, screen.Neighbours[0]);
        const int down = std::max(0, screen.Neighbours[2]);
        const bool previewed = std::any_of(change.Screens.begin(), change.Screens.end(),
                                           [&](int s) { return s == up || s == down; });
        if (change.ScreenRebuilt || change.Neighbours || previewed) {
            change.PreviewUp = up;
            change.PreviewDown = down;
        }
    }
    change.SavedStateChanged = wasModified_ != document_.IsModified();
    document_.FollowSavedLevel(whole, wasModified_);
    ended_ = true;
    document_.running_ = nullptr;
    return document_.Announce(std::move(change_));
}

// ---- History --------------------------------------------------------------------

bool LevelDocument::CanUndo() const {
    return recorder_.CanUndo();
}

bool LevelDocument::CanRedo() const {
    return recorder_.CanRedo();
}

LevelChange LevelDocument::Undo() {
    return Move(true);
}

LevelChange LevelDocument::Redo() {
    return Move(false);
}

LevelChange LevelDocument::Move(bool undo) {
    if (running_ != nullptr)
        return {}; // never in the middle of an operation
    Transaction op(*this, undo ? ChangeKind::Undo : ChangeKind::Redo);
    const auto restore = [this](const StateDiff& diff, bool before) { Restore(diff, before); };
    const UndoStep* step = undo ? recorder_.Undo(restore) : recorder_.Redo(restore);
    if (step == nullptr)
        return op.Finish();
    LevelChange& change = op.Change();
    if (step->File) {
        const std::string& name = undo ? step->File->Before : step->File->After;
        const bool belongs = undo ? step->File->BeforeBelongs : step->File->AfterBelongs;
        file_ = belongs ? FileNamed(name) : DocumentFile{name, {}};
        change.File = file_;
    }
    change.StepText = step->Text;
    change.Status.push_back((undo ? "Undone: " : "Redone: ") + step->Text);
    change.HistoryChanged = true;
    return op.Finish();
}

// ---- Unsaved changes ----------------------------------------------------------------

void LevelDocument::FollowSavedLevel(const StateDiff& diff, bool wasModified) {
    if (IsModified())
        return;
    // While nothing is unsaved, what a change of screen stores (an encoding,
    // the colours an empty screen takes) is the saved level.
    if (wasModified) {
        savedLevel_ = LevelStrings();
        return;
    }
    for (const StateDiff::StringChange& change : diff.Strings)
        savedLevel_[change.Screen] = state_.Screens[change.Screen];
    const bool edited = !diff.Slots.empty() || diff.CurrentBefore != diff.CurrentAfter ||
                        diff.ColoursBefore != diff.ColoursAfter ||
                        diff.NeighboursBefore != diff.NeighboursAfter ||
                        diff.WaterBefore != diff.WaterAfter;
    if (edited)
        savedLevel_[state_.Current] = EncodeCurrentScreen();
}

DocumentFile LevelDocument::FileNamed(const std::string& name) const {
    const auto known = known_.find(name);
    return known != known_.end() ? DocumentFile{name, known->second} : DocumentFile{name, {}};
}

void LevelDocument::Know(const DocumentFile& file) {
    if (file.Record.Exists)
        known_[file.Name] = file.Record;
    else
        known_.erase(file.Name);
}

LevelChange LevelDocument::MarkSaved(std::optional<DocumentFile> file) {
    Transaction op(*this, ChangeKind::Store);
    savedRevision_ = recorder_.Revision();
    if (file) {
        Know(*file);
        if (!(*file == file_)) {
            file_ = std::move(*file);
            op.Change().File = file_;
        }
    }
    return op.Finish();
}

LevelChange LevelDocument::BelongTo(DocumentFile file) {
    Transaction op(*this, ChangeKind::Store);
    if (file.Record.Exists)
        Know(file);
    if (!(file == file_)) {
        file_ = std::move(file);
        op.Change().File = file_;
    }
    return op.Finish();
}

bool LevelDocument::DiffersFromSaved() const {
    return IsModified() && !SameLevel(LevelStrings(), savedLevel_);
}

} // namespace pimo
