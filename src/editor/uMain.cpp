#include "uMain.h"

#include "WidgetScreenLoader.h"
#include "map/LevelMapView.h"
#include "map/WindowMapSource.h"

#include "controls/DialogService.h"
#include "controls/HandlerGuard.h"

#include "level/AutoReturn.h"
#include "level/ItemKind.h"
#include "level/Messages.h"
#include "level/NeighbourPreviews.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenLoader.h"
#include "levelfile/AsmExport.h"
#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"
#include "levelfile/LevelFile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>

#include <cstring>

namespace pimo::ui {

TPimoEditor* PimoEditor = nullptr;

namespace {

constexpr int kCell = 40;
constexpr int kPaletteCol = 15;
constexpr int kPaletteRow = 7;
constexpr int kWaterBarTop = 680;
constexpr int kPanelColumns = 32;
constexpr const char* kPlayerSquare = "Pic\\Player-Square.png";
constexpr const char* kPlayerSquareBw = "Pic\\Player-Square-bw.png";

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

QString PicturePath(const QString& fileName) {
    return Q(NativePath(S(fileName)));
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

int Trunc(int numerator, int denominator) {
    return numerator / denominator; // C++ division truncates toward zero
}

} // namespace

TPimoEditor::~TPimoEditor() {
    if (PimoEditor == this)
        PimoEditor = nullptr;
}

// ---- Level operations -------------------------------------------------------

TColorBox* TPimoEditor::ColourBoxOfRow(int WallRow) const {
    return WallRow == 0 ? ColorBox1 : WallRow == 1 ? ColorBox2 : ColorBox3;
}

AddResult TPimoEditor::PlaceItem(int Kind, int Col, int Row, int Span) {
    const AddResult added = ItemSlots.Add(Kind, Col, Row, Span);
    if (!added)
        return added;
    auto& control = SlotControls[static_cast<std::size_t>(added.Slot)];
    // A freed slot whose control is still there is cleared here.
    if (control != nullptr)
        control->Free();
    control = MakeItemControl(Kind, Col, Row, Span, added.Slot);
    return added;
}

TControl* TPimoEditor::MakeItemControl(int Kind, int Col, int Row, int Span, int Slot) {
    const int left = (Col - 1) * kCell;
    const int top = (Row - 1) * kCell;
    if (Kind == ikWall) {
        auto* wall = new TShape(Panel1);
        wall->DragMode = dmAutomatic;
        wall->SetBrushColor(Qt::white);
        wall->setGeometry(left, top, Span * kCell, 200);
        wall->Tag = Slot;
        wall->OnMouseDown = [this](TControl* s, TMouseButton b, int x, int y) {
            ShapeWallMouseDown(s, b, x, y);
        };
        wall->OnMouseMove = [this](TControl* s, int x, int y) { ShapeWallMouseMove(s, x, y); };
        wall->OnMouseUp = [this](TControl* s, TMouseButton, int, int) { ShapeWallMouseUp(s); };
        wall->show();
        return wall;
    }
    auto* image = new TImage(Panel1);
    image->move(left, top);
    image->Tag = Slot;
    image->DragMode = dmAutomatic;
    image->OnMouseDown = [this](TControl* s, TMouseButton, int x, int y) {
        ImageDynMouseDown(s, x, y);
    };
    image->OnMouseMove = [this](TControl* s, int x, int y) { ImageDynMouseMove(s, x, y); };
    image->OnMouseUp = [this](TControl* s, TMouseButton, int, int) { ImageDynMouseUp(s); };
    image->OnEndDrag = [this](TControl* s) { ImageDynEndDrag(s); };
    const QString letter(QChar(static_cast<char16_t>((Kind + 96) & 0xFF)));
    if (const ItemKindInfo* kind = FindItemKind(Kind); kind != nullptr && HasPicture(Kind)) {
        SetItemPicture(image, kind->Height, kind->Width, Q(std::string(kind->PictureFile)));
        if (image->Picture().isNull())
            image->SetPlaceholder(letter);
        image->SetStretch(kind->Stretch);
    } else {
        // Water or an unknown letter from a damaged file: no picture, but
        // still visible so it can be dragged away.
        image->SetPlaceholder(letter);
    }
    image->show();
    return image;
}

int TPimoEditor::AddItem(int Kind, int Col, int Row, int Span) {
    const AddResult added = PlaceItem(Kind, Col, Row, Span);
    if (added.Refusal == AddRefusal::AlreadyOnScreen)
        pendingMessages_ << QString::fromUtf8(kItemAlreadyOnScreen);
    else if (added.Refusal == AddRefusal::NoFreeSlot)
        pendingMessages_ << QString::fromUtf8(kScreenFull);
    ShowPendingMessages();
    return added.Slot;
}

QPixmap TPimoEditor::LoadPicture(const QString& FileName) {
    const QString path = PicturePath(FileName);
    const QPixmap picture = Pictures.Load(path);
    if (picture.isNull() && !missingPictures_.contains(path))
        missingPictures_ << path;
    return picture;
}

void TPimoEditor::SetItemPicture(TImage* Control, int Height, int Width, const QString& FileName) {
    Control->resize(Width, Height);
    Control->SetPicture(LoadPicture(FileName));
}

void TPimoEditor::ShowPendingMessages() {
    QStringList messages;
    messages.swap(pendingMessages_);
    if (!missingPictures_.isEmpty()) {
        messages << (missingPictures_.size() == 1 ? tr("Picture file missing or unreadable: %1")
                                                  : tr("Picture files missing or unreadable: %1"))
                        .arg(missingPictures_.join(QStringLiteral(", ")));
        missingPictures_.clear();
    }
    for (const QString& message : messages)
        Dialogs().ShowMessage(message);
}

void TPimoEditor::ClearItem(int Slot) {
    ItemSlots.Clear(Slot);
    auto& control = SlotControls[static_cast<std::size_t>(Slot)];
    if (control != nullptr)
        control->Free();
    control = nullptr;
}

void TPimoEditor::ClearAllItems() {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        ClearItem(slot);
}

ScreenState TPimoEditor::CurrentScreenState() const {
    ScreenState screen;
    screen.Neighbours = {cbNeigbourUp->ItemIndex(), cbNeigbourRight->ItemIndex(),
                         cbNeigbourDown->ItemIndex(), cbNeigbourLeft->ItemIndex()};
    screen.Colours = {ColorBox1->ItemIndex(), ColorBox2->ItemIndex(), ColorBox3->ItemIndex()};
    screen.Water = ImageWaterBar->Visible();
    screen.Slots = ItemSlots;
    return screen;
}

std::string TPimoEditor::EncodeScreen() const {
    return pimo::EncodeScreen(CurrentScreenState());
}

void TPimoEditor::LoadScreen(const std::string& Text) {
    {
        const PictureCache::Batch pictures(Pictures);
        WidgetScreenLoader loader(*this);
        pimo::LoadScreen(Text, loader);
    }
    ShowPendingMessages();
}

void TPimoEditor::ShowNeighbourRows(int Up, int Down) {
    for (std::size_t i = 1; i < PreviewShapes.size(); ++i) {
        if (PreviewShapes[i] != nullptr)
            PreviewShapes[i]->Free();
        PreviewShapes[i] = nullptr;
    }
    for (const PreviewShape& shape : NeighbourRowPreviews(Screens, Up, Down))
        AddPreviewShape(shape.Row, shape.Col, shape.Width);
}

void TPimoEditor::AddPreviewShape(int Row, int Col, int Width) {
    for (std::size_t i = 1; i < PreviewShapes.size(); ++i) {
        if (PreviewShapes[i] != nullptr)
            continue;
        auto* shape = new TShape(Panel1);
        shape->SetBrushColor(QColor(0x80, 0x80, 0x80));
        shape->setGeometry((Col - 1) * kCell, (Row - 1) * kCell, Width * kCell,
                           PreviewShape::kPixelHeight);
        // Only a picture: the items under it stay within reach of the mouse.
        shape->setAttribute(Qt::WA_TransparentForMouseEvents);
        shape->show();
        PreviewShapes[i] = shape;
        return;
    }
}

void TPimoEditor::SetStatus(const QString& Message) {
    StatusBar1->SetPanelText(1, Message);
    StatusBar1->SetPanelHint(1, QString());
}

void TPimoEditor::FormCreate() {
    ClearAllItems();
    CurrentScreen = 1;
    Screens.Reset();
}

QColor TPimoEditor::WallRowColour(int WallRow) const {
    return ColourBoxOfRow(WallRow)->Selected();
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
    for (int row = 0; row < kWallRowCount; ++row) {
        TColorBox* box = ColourBoxOfRow(row);
        if (box->ItemIndex() == -1)
            box->SetItemIndex(kDefaultColours[static_cast<std::size_t>(row)]);
    }
}

void TPimoEditor::ImageItemClick(TControl* Sender) {
    if (Sender->Tag == ikWater) {
        ImageWaterBar->setVisible(!ImageWaterBar->Visible());
        return;
    }
    AddItem(Sender->Tag, kPaletteCol, kPaletteRow, 2);
}

void TPimoEditor::ColorBoxChange() {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        if (ItemSlots[slot].Kind != ikWall)
            continue;
        if (auto* wall = qobject_cast<TShape*>(SlotControls[static_cast<std::size_t>(slot)]))
            wall->SetBrushColor(WallRowColour(ColourBandOfTop(wall->Top())));
    }
}

void TPimoEditor::BitBtnNewClick() {
    if (Dialogs().MessageDlg(QStringLiteral("Start new"),
                             QStringLiteral("Are you sure to drop current Level and start fresh?"),
                             mtConfirmation) != mrYes)
        return;
    FormCreate();
    LoadScreen(Screens[1]);
    TabScreen->SetTabIndex(0);
    CurrentScreen = 1;
    EdCurr->setText(QStringLiteral("1"));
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
    if (Sender->Top() < kWaterBarTop && Sender->Left() < 1280)
        return;
    const int n = Sender->Tag;
    SetStatus(QStringLiteral("Deleted item type %1").arg(ItemSlots[n].Kind));
    ItemSlots[n].Kind = 0;
}

void TPimoEditor::ImageDynMouseUp(TControl* Sender) {
    Sender->SetLeft(kCell * Trunc(Sender->Left() + 20, kCell));
    Sender->SetTop(kCell * Trunc(Sender->Top() + 20, kCell));
    const int n = Sender->Tag;
    TItemSlot& slot = ItemSlots[n];
    slot.Col = Trunc(Sender->Left(), kCell) + 1;
    slot.Row = Trunc(Sender->Top(), kCell) + 1;
    SetStatus(QStringLiteral("Item %1 new Position: (%2,%3)").arg(n).arg(slot.Col).arg(slot.Row));
    // Below the last row, or right of the last column where nobody could see
    // or reach it again: the item leaves the level.
    if (slot.Row > 17 || slot.Col > kPanelColumns) {
        // The control is freed after this event; it is not touched again.
        ClearItem(n);
        SetStatus(QStringLiteral("Item %1 deleted.").arg(n));
    }
}

void TPimoEditor::ShapeWallMouseUp(TControl* Sender) {
    auto* wall = static_cast<TShape*>(Sender);
    wall->SetLeft(kCell * Trunc(wall->Left() + 20, kCell));
    wall->SetTop(200 * Trunc(wall->Top() + 100, 200) + 80);
    wall->SetHeight(198);
    wall->SetBrushColor(WallRowColour(ColourBandOfTop(wall->Top())));
    DownButton = mbExtra2;
    const int w = kCell * Trunc(wall->Width() + 10, kCell);
    wall->SetWidth(w > 80 ? w : 80);
    const int n = wall->Tag;
    TItemSlot& slot = ItemSlots[n];
    slot.Col = Trunc(wall->Left(), kCell) + 1;
    slot.Row = Trunc(wall->Top(), kCell) + 1;
    if (slot.Col > kPanelColumns) {
        // Wholly right of the panel: gone, as an item dropped there.
        ClearItem(n);
        SetStatus(QStringLiteral("Wall %1 deleted.").arg(n));
        return;
    }
    // Only the cells up to the panel's right edge are stored, so the wall is
    // cut to them and reports that span.
    const int fits = kPanelColumns + 1 - slot.Col;
    if (wall->Width() > fits * kCell)
        wall->SetWidth(fits * kCell);
    slot.Span = Trunc(wall->Width(), kCell);
    SetStatus(QStringLiteral("Wall %1 new Position: (%2,%3), width %4")
                  .arg(n)
                  .arg(slot.Col)
                  .arg(slot.Row)
                  .arg(slot.Span));
    if (slot.Row > 14) {
        ClearItem(n);
        SetStatus(QStringLiteral("Wall %1 deleted.").arg(n));
    }
}

// ---- Screens, neighbours and auto-return ------------------------------------

void TPimoEditor::TabScreenChange() {
    Screens[CurrentScreen] = EncodeScreen();
    CurrentScreen = TabScreen->TabIndex() + 1;
    EdCurr->setText(QString::number(CurrentScreen));
    if (cbAutoReturn->isChecked()) {
        QStringList added;
        for (const std::string& message : AutoReturnPass(Screens)) {
            SetStatus(Q(message));
            added << Q(message);
        }
        // The line shows the last one; its tooltip keeps them all.
        if (!added.isEmpty())
            StatusBar1->SetPanelHint(1, added.join(QLatin1Char('\n')));
    }
    LoadScreen(Screens[CurrentScreen]);
    const bool first = CurrentScreen == 1;
    ImagePlayer->setEnabled(first);
    ImagePlayer->setToolTip(first ? QString() : tr("The player start goes on screen 1 only."));
    LoadPlayerPalettePicture(QString::fromUtf8(first ? kPlayerSquare : kPlayerSquareBw));
}

void TPimoEditor::LoadPlayerPalettePicture(const QString& FileName) {
    const QPixmap picture = LoadPicture(FileName);
    if (picture.isNull()) {
        ImagePlayer->SetPlaceholder(QStringLiteral("a"));
        ShowPendingMessages();
        return;
    }
    ImagePlayer->SetPicture(picture);
}

void TPimoEditor::cbNeigbourChange() {
    Screens[CurrentScreen] = EncodeScreen();
    ShowNeighbourRows(cbNeigbourUp->ItemIndex(), cbNeigbourDown->ItemIndex());
}

void TPimoEditor::cbNeigbourMouseDown(TComboBox* Sender, TMouseButton Button) {
    if (Button == mbRight && Sender->ItemIndex() != 0)
        TabScreen->SetTabIndex(Sender->ItemIndex() - 1);
}

// ---- Level file, export and clipboard ---------------------------------------

void TPimoEditor::BitBtnSaveClick() {
    const QString name = FileNameEdit1->Text();
    if (name.isEmpty()) {
        SetStatus(tr("Nothing saved: type a file name first."));
        return;
    }
    Screens[CurrentScreen] = EncodeScreen();
    ReportingFailure(*this, [&] { WriteLevelFile(S(name), Screens); });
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
    if (const QString problem = LoadProblem(name); !problem.isEmpty()) {
        SetStatus(problem);
        return;
    }
    // The whole file is read before the level is dropped: a read error leaves
    // the level being edited as it was.
    LevelFileContent content;
    ReportingFailure(*this, [&] { content = ReadLevelFile(S(name)); });

    FormCreate();
    LoadScreen(Screens[1]);
    TabScreen->SetTabIndex(0);
    CurrentScreen = 1;
    EdCurr->setText(QStringLiteral("1"));

    Screens = content.Screens;
    if (content.TooManyLines) {
        const QString error = tr("File %1 has more than 20 lines: line %2 and the lines after it "
                                 "were not read, since a level holds 20 screens.")
                                  .arg(ShownName(name))
                                  .arg(content.FirstExtraLine);
        if (!Dialogs().ShowError(error))
            QCoreApplication::exit(1);
        SetStatus(tr("File %1 read only in part: lines 1 to 20.").arg(ShownName(name)));
    } else if (content.CtrlZLine > 0) {
        SetStatus(tr("File %1 read up to the Ctrl-Z at line %2: the lines after it are not read.")
                      .arg(ShownName(name))
                      .arg(content.CtrlZLine));
    } else {
        SetStatus(QStringLiteral("File ") + ShownName(name) + QStringLiteral(" read."));
    }
    LoadScreen(Screens[1]);
    TabScreen->SetTabIndex(0);
    CurrentScreen = 1;
    EdCurr->setText(QString::number(CurrentScreen));
}

void TPimoEditor::BitBtnAsmClick() {
    const QString fieldText = FileNameEdit1->Text();
    const QString fileName = Q(AsmFileName(S(fieldText)));
    Screens[CurrentScreen] = EncodeScreen();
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

// ---- Level map ------------------------------------------------------------

void TPimoEditor::ShowLevelMap() {
    if (levelMap_ == nullptr) {
        mapSource_ = new WindowMapSource(*this, this);
        levelMap_ = new LevelMapView(*mapSource_, QStringLiteral("Pic"), this);
    }
    levelMap_->show();
    levelMap_->raise();
    levelMap_->activateWindow();
}

} // namespace pimo::ui
