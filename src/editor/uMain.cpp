// The window's handlers of the screen being edited: each turns pixels into
// cells, calls one operation of the level document, and applies the change
// it returns. Apply is the one place the window follows the document.
#include "uMain.h"
#include "uMainText.h"

#include "controls/DialogService.h"

#include "map/DocumentMapSource.h"
#include "map/LevelMapView.h"

#include "ProblemsWindow.h"
#include "WindowFit.h"

#include "controls/HandlerGuard.h"

#include "level/ItemKind.h"
#include "level/PanelGrid.h"
#include "levelcheck/DocumentCheck.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>

namespace pimo::ui {

namespace {

// A change that may show another screen: also a swap or a move, after which
// the screen being edited has a new number.
bool ShowsAnotherScreen(const LevelChange& change) {
    const ChangeKind kind = change.Kind;
    return kind == ChangeKind::Navigate || kind == ChangeKind::New || kind == ChangeKind::Open ||
           kind == ChangeKind::Undo || kind == ChangeKind::Redo || change.CurrentChanged();
}

} // namespace

TPimoEditor::~TPimoEditor() {
    if (placing_.Dragging)
        QGuiApplication::restoreOverrideCursor(); // a palette drag cut short
    SetEndProgram(nullptr);
    SetDialogOwner(nullptr);
    if (Journal != nullptr)
        SetBeforeDialog(nullptr);
    journalSubscription_.Reset();
    windowSubscription_.Reset();
    // The map and the problems listen to the document: they go before it does.
    delete levelMap_;
    delete mapSource_;
    delete problems_;
}

// ---- Applying a change ------------------------------------------------------

void TPimoEditor::Apply(const LevelChange& Change) {
    if (Change.File) {
        // An undo or a redo of New or Load: the field names the level's file again.
        if (Change.Kind == ChangeKind::Undo || Change.Kind == ChangeKind::Redo)
            FileNameEdit1->SetText(FileNameText(Change.File->Name));
        WatchFile(*Change.File);
    }
    if (ShowsAnotherScreen(Change)) {
        // The tab follows the document; the tab-change handler does not run again.
        TabScreen->ShowTabIndex(CurrentScreen - 1);
        EdCurr->setText(QString::number(CurrentScreen));
    }
    for (const std::string& text : Change.Status)
        SetStatus(Q(text));
    // After a change of screen the line shows the last message of the pass;
    // its tooltip keeps them all.
    if (Change.Kind == ChangeKind::Navigate && !Change.Status.empty()) {
        QStringList all;
        for (const std::string& text : Change.Status)
            all << Q(text);
        StatusBar1->SetPanelHint(1, all.join(QLatin1Char('\n')));
    }
    const bool history = Change.Kind == ChangeKind::Undo || Change.Kind == ChangeKind::Redo;
    {
        const PictureCache::Batch pictures(Pictures);
        if (Change.ScreenRebuilt) {
            // A screen loaded gets new controls; an undo changes only what differs.
            ShowAllSlots(!history);
        } else {
            for (int slot : Change.Slots)
                ShowSlot(slot);
        }
        if (Change.ScreenRebuilt || Change.Selections || Change.Neighbours || Change.Water)
            ShowSelectors();
        if (Change.PreviewUp >= 0)
            ShowNeighbourRows(Change.PreviewUp, Change.PreviewDown);
    }
    FollowChange(Change);
    for (const std::string& notice : Change.Notices)
        pendingMessages_ << Q(notice);
    ShowPendingMessages();
    if (Change.CurrentChanged() || Change.Kind == ChangeKind::Navigate)
        ShowPlayerPalette();
    ShowTitle(); // unsaved or saved now
}

// ---- Level operations -------------------------------------------------------

int TPimoEditor::AddItem(int Kind, int Col, int Row, int Span) {
    const LevelChange change = document_.AddItem(Kind, Col, Row, Span);
    return change.Slots.empty() ? 0 : change.Slots.front();
}

void TPimoEditor::ClearItem(int Slot) {
    document_.ClearItem(Slot);
}

void TPimoEditor::ClearAllItems() {
    document_.ClearAllItems();
}

std::string TPimoEditor::EncodeScreen() const {
    return document_.EncodeCurrentScreen();
}

void TPimoEditor::LoadScreen(const std::string& Text) {
    document_.LoadIntoScreen(Text);
}

void TPimoEditor::SetStatus(const QString& Message) {
    StatusBar1->SetPanelText(1, Message);
    StatusBar1->SetPanelHint(1, QString());
}

// ---- Window, palette and colours --------------------------------------------

bool TPimoEditor::event(QEvent* event) {
    // Activation also on the first show: without a window manager the window
    // may never be activated, and the colour selectors need their defaults.
    const bool firstShow = event->type() == QEvent::Show && !shownOnce_;
    if (firstShow)
        shownOnce_ = true;
    if (event->type() == QEvent::WindowActivate || firstShow)
        RunGuarded([this] { FormActivate(); });
    return QWidget::event(event);
}

void TPimoEditor::FormActivate() {
    document_.SetColourDefaults();
}

void TPimoEditor::ImageItemClick(TControl* Sender) {
    if (Sender->Tag == ikWater) {
        document_.ToggleWater();
        return;
    }
    AddItem(Sender->Tag, kPaletteCol, kPaletteRow, kPaletteSpan);
}

void TPimoEditor::ColorBoxChange() {
    document_.SetColours({ColorBox1->ItemIndex(), ColorBox2->ItemIndex(), ColorBox3->ItemIndex()});
}

// ---- Dragging, snapping and deleting ----------------------------------------

void TPimoEditor::ShapeWallMouseDown(TControl*, TMouseButton Button, int X, int Y) {
    DownX = X;
    DownY = Y;
    DownButton = Button;
}

void TPimoEditor::ImageDynMouseDown(TControl*, int X, int Y) {
    DownX = X;
    DownY = Y;
}

void TPimoEditor::ImageDynMouseMove(TControl* Sender, int X, int Y) {
    if (!Mouse.IsDragging)
        return;
    Sender->move(std::max(0, Sender->Left() + X - DownX), std::max(0, Sender->Top() + Y - DownY));
}

void TPimoEditor::ShapeWallMouseMove(TControl* Sender, int X, int Y) {
    if (Mouse.IsDragging)
        ImageDynMouseMove(Sender, X, Y);
    if (DownButton == mbRight)
        Sender->SetWidth(X + 20);
}

void TPimoEditor::ImageDynEndDrag(TControl* Sender) {
    if (!IsDroppedOffPanel(Sender->Left(), Sender->Top()))
        return;
    draggedSlot_ = Sender->Tag;
    document_.TakeOutItem(Sender->Tag);
}

void TPimoEditor::ImageDynMouseUp(TControl* Sender) {
    draggedSlot_ = 0;
    // A control freed by the drop is deleted after this event; it is not touched again.
    document_.DropItem(Sender->Tag, Sender->Left(), Sender->Top());
}

void TPimoEditor::ShapeWallMouseUp(TControl* Sender) {
    auto* wall = static_cast<TShape*>(Sender);
    const int slot = wall->Tag;
    const int left = wall->Left();
    const int top = wall->Top();
    const int width = wall->Width();
    // A released wall is a little lower than a placed one.
    wall->setGeometry(left, top, width, kDroppedWallHeight);
    DownButton = mbExtra2;
    // The window follows the drop from here on; a wall dropped out of the
    // level is freed, so the control is not touched after this call.
    document_.DropWall(slot, left, top, width);
}

// ---- Screens, neighbours and auto-return ------------------------------------

void TPimoEditor::GoToScreen(int Screen) {
    if (Screen == CurrentScreen)
        return;
    document_.GoToScreen(Screen, cbAutoReturn->isChecked());
}

void TPimoEditor::TabScreenChange() {
    // The user's road: the tab shows the screen already, the rest follows.
    GoToScreen(TabScreen->TabIndex() + 1);
}

void TPimoEditor::cbNeigbourChange() {
    const std::array<int, 2> positions{1, 3};
    const std::array<TComboBox*, 2> selectors{cbNeigbourUp, cbNeigbourDown};
    bool stored = false;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int index = selectors[i]->ItemIndex();
        if (index != document_.Screen().Neighbours[static_cast<std::size_t>(positions[i] - 1)]) {
            document_.SetNeighbour(positions[i], index); // stores the screen at once
            stored = true;
        }
    }
    if (!stored)
        document_.StoreCurrentScreen();
}

void TPimoEditor::cbNeigbourSidePick(TComboBox* Sender) {
    document_.SetNeighbour(Sender->Tag, Sender->ItemIndex());
}

void TPimoEditor::cbNeigbourMouseDown(TComboBox* Sender, TMouseButton Button) {
    if (Button == mbRight && Sender->ItemIndex() != 0)
        GoToScreen(Sender->ItemIndex());
}

// ---- Level map ------------------------------------------------------------

void TPimoEditor::ShowLevelMap() {
    if (levelMap_ == nullptr) {
        mapSource_ = new DocumentMapSource(
            document_, *documentCheck_,
            [this](int screen) { RunGuarded([&] { GoToScreen(screen); }); }, this);
        mapSource_->SetScreenCommands(
            {[this](int screen, const QPoint& at) { ShowScreenMenu(screen, at); },
             [this](int a, int b) { RunGuarded([&] { SwapScreens(a, b); }); },
             [this](int a, int b, int side) { RunGuarded([&] { LinkScreens(a, b, side); }); }});
        levelMap_ = new LevelMapView(*mapSource_, pictureFolder_, this);
        // The editor stays active. The map is a tool window of the editor, so
        // the editor's keys work on the level while the map is active too.
        levelMap_->setAttribute(Qt::WA_ShowWithoutActivating);
        connect(levelMap_, &LevelMapView::ProblemsWanted, this,
                [this] { RunGuarded([this] { ShowProblems(); }); });
    }
    if (!levelMap_->isVisible()) {
        PlaceLevelMap(*this, *levelMap_);
        KeepOffTaskBar(*levelMap_);
    }
    levelMap_->show();
    levelMap_->raise();
}

} // namespace pimo::ui
