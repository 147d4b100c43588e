#include "uMain.h"

#include "map/LevelMapView.h"
#include "map/WindowMapSource.h"

#include "WindowFit.h"

#include "controls/DialogService.h"
#include "controls/HandlerGuard.h"

#include "level/ItemKind.h"
#include "level/Messages.h"
#include "level/NeighbourPreviews.h"
#include "level/PanelGrid.h"
#include "level/WallColours.h"
#include "levelfile/AsmExport.h"
#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"
#include "levelfile/LevelFile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <cstring>

namespace pimo::ui {

TPimoEditor* PimoEditor = nullptr;

namespace {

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

// The colour a wall is drawn in: white until it is first coloured, black for
// a selector without selection (as the selector reports it).
QColor ShadeColour(int shade) {
    if (shade == kWhiteWall)
        return Qt::white;
    if (shade < 0 || shade >= static_cast<int>(WallColours().size()))
        return Qt::black;
    return QColor::fromRgb(WallColours()[static_cast<std::size_t>(shade)].Rgb);
}

} // namespace

TPimoEditor::~TPimoEditor() {
    SetEndProgram(nullptr);
    if (PimoEditor == this)
        PimoEditor = nullptr;
}

// ---- Level operations -------------------------------------------------------

TColorBox* TPimoEditor::ColourBoxOfRow(int WallRow) const {
    return WallRow == 0 ? ColorBox1 : WallRow == 1 ? ColorBox2 : ColorBox3;
}

TControl* TPimoEditor::MakeItemControl(int Kind, int Col, int Row, int Span, int Slot) {
    controlKinds_[static_cast<std::size_t>(Slot)] = Kind;
    const int left = CellLeft(Col);
    const int top = CellTop(Row);
    if (Kind == ikWall) {
        auto* wall = new TShape(Panel1);
        wall->DragMode = dmAutomatic;
        wall->SetBrushColor(ShadeColour(Document.WallShade(Slot)));
        wall->setGeometry(left, top, Span * kCellSize, kWallHeight);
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

void TPimoEditor::FreeSlotControl(int Slot) {
    auto& control = SlotControls[static_cast<std::size_t>(Slot)];
    if (control != nullptr)
        control->Free();
    control = nullptr;
    controlKinds_[static_cast<std::size_t>(Slot)] = 0;
}

void TPimoEditor::ShowSlot(int Slot) {
    const TItemSlot& slot = ItemSlots[Slot];
    TControl* control = SlotControls[static_cast<std::size_t>(Slot)];
    if (slot.Kind == 0) {
        FreeSlotControl(Slot);
        return;
    }
    if (control == nullptr || controlKinds_[static_cast<std::size_t>(Slot)] != slot.Kind) {
        FreeSlotControl(Slot);
        SlotControls[static_cast<std::size_t>(Slot)] =
            MakeItemControl(slot.Kind, slot.Col, slot.Row, slot.Span, Slot);
        return;
    }
    if (auto* wall = qobject_cast<TShape*>(control)) {
        const QRect place(CellLeft(slot.Col), CellTop(slot.Row), slot.Span * kCellSize,
                          wall->height());
        if (wall->geometry() != place)
            wall->setGeometry(place);
        const QColor colour = ShadeColour(Document.WallShade(Slot));
        if (wall->BrushColor() != colour)
            wall->SetBrushColor(colour);
        return;
    }
    const QPoint place(CellLeft(slot.Col), CellTop(slot.Row));
    if (control->pos() != place)
        control->move(place);
}

int TPimoEditor::AddItem(int Kind, int Col, int Row, int Span) {
    const AddResult added = Document.AddItem(Kind, Col, Row, Span);
    if (added) {
        // A slot freed by a drop off the right edge may still hold its control.
        FreeSlotControl(added.Slot);
        SlotControls[static_cast<std::size_t>(added.Slot)] =
            MakeItemControl(Kind, Col, Row, Span, added.Slot);
    } else if (added.Refusal == AddRefusal::AlreadyOnScreen) {
        pendingMessages_ << QString::fromUtf8(kItemAlreadyOnScreen);
    } else if (added.Refusal == AddRefusal::NoFreeSlot) {
        pendingMessages_ << QString::fromUtf8(kScreenFull);
    }
    ShowPendingMessages();
    return added.Slot;
}

QPixmap TPimoEditor::LoadPicture(const QString& FileName) {
    if (pictureFolder_.isEmpty())
        return {}; // no folder anywhere: said once at start-up
    QString path = PicturePath(FileName);
    const QString relativeFolder = QStringLiteral("Pic/");
    if (pictureFolder_ != QStringLiteral("Pic") && path.startsWith(relativeFolder))
        path = pictureFolder_ + QLatin1Char('/') + path.mid(relativeFolder.size());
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
    Document.ClearItem(Slot);
    FreeSlotControl(Slot);
}

void TPimoEditor::ClearAllItems() {
    Document.ClearAllItems();
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        FreeSlotControl(slot);
}

std::string TPimoEditor::EncodeScreen() const {
    return Document.EncodeCurrentScreen();
}

void TPimoEditor::LoadScreen(const std::string& Text) {
    ShowLoadedScreen(Document.LoadScreen(Text));
}

void TPimoEditor::ShowSelectors() {
    const ScreenState& screen = Document.Screen();
    TComboBox* neighbours[] = {cbNeigbourUp, cbNeigbourRight, cbNeigbourDown, cbNeigbourLeft};
    for (int i = 0; i < kNeighbourCount; ++i) {
        const int index = screen.Neighbours[static_cast<std::size_t>(i)];
        if (neighbours[i]->ItemIndex() != index)
            neighbours[i]->SetItemIndex(index);
    }
    for (int row = 0; row < kWallRowCount; ++row) {
        const int index = screen.Colours[static_cast<std::size_t>(row)];
        if (ColourBoxOfRow(row)->ItemIndex() != index)
            ColourBoxOfRow(row)->SetItemIndex(index);
    }
    if (ImageWaterBar->Visible() != screen.Water)
        ImageWaterBar->setVisible(screen.Water);
}

void TPimoEditor::ShowLoadedScreen(const ScreenLoadReport& Report) {
    {
        const PictureCache::Batch pictures(Pictures);
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
            FreeSlotControl(slot);
        ShowSelectors();
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
            if (ItemSlots[slot].Kind != 0)
                ShowSlot(slot);
        ShowNeighbourRows(Report.PreviewUp, Report.PreviewDown);
    }
    for (const std::string& message : Report.Messages)
        pendingMessages_ << Q(message);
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
        shape->setGeometry(CellLeft(Col), CellTop(Row), Width * kCellSize,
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
    Document.Reset();
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        FreeSlotControl(slot);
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
    if (Document.SetColourDefaults())
        ShowSelectors();
}

void TPimoEditor::ImageItemClick(TControl* Sender) {
    if (Sender->Tag == ikWater) {
        ImageWaterBar->setVisible(Document.ToggleWater());
        return;
    }
    AddItem(Sender->Tag, kPaletteCol, kPaletteRow, kPaletteSpan);
}

void TPimoEditor::ColorBoxChange() {
    const std::vector<int> walls = Document.SetColours(
        {ColorBox1->ItemIndex(), ColorBox2->ItemIndex(), ColorBox3->ItemIndex()});
    for (int slot : walls)
        if (auto* wall = qobject_cast<TShape*>(SlotControls[static_cast<std::size_t>(slot)]))
            wall->SetBrushColor(ShadeColour(Document.WallShade(slot)));
}

void TPimoEditor::BitBtnNewClick() {
    if (Dialogs().MessageDlg(QStringLiteral("Start new"),
                             QStringLiteral("Are you sure to drop current Level and start fresh?"),
                             mtConfirmation) != mrYes)
        return;
    LevelDocument::Group step(Document, "New level");
    FormCreate();
    LoadScreen(Screens[1]);
    TabScreen->SetTabIndex(0);
    Document.SetCurrentScreen(1);
    EdCurr->setText(QStringLiteral("1"));
    Document.MarkSaved();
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
    SetStatus(Q(Document.TakeOutItem(Sender->Tag)));
}

void TPimoEditor::ImageDynMouseUp(TControl* Sender) {
    const int n = Sender->Tag;
    const ItemDrop drop = Document.DropItem(n, Sender->Left(), Sender->Top());
    Sender->move(drop.Left, drop.Top);
    SetStatus(Q(drop.Messages.front()));
    if (drop.Deleted) {
        // The control is freed after this event; it is not touched again.
        FreeSlotControl(n);
        SetStatus(Q(drop.Messages.back()));
    }
}

void TPimoEditor::ShapeWallMouseUp(TControl* Sender) {
    auto* wall = static_cast<TShape*>(Sender);
    const int n = wall->Tag;
    const ItemDrop drop = Document.DropWall(n, wall->Left(), wall->Top(), wall->Width());
    wall->setGeometry(drop.Left, drop.Top, drop.Width, kDroppedWallHeight);
    wall->SetBrushColor(ShadeColour(drop.Shade));
    DownButton = mbExtra2;
    SetStatus(Q(drop.Messages.front()));
    if (drop.Deleted) {
        FreeSlotControl(n);
        SetStatus(Q(drop.Messages.back()));
    }
}

// ---- Screens, neighbours and auto-return ------------------------------------

void TPimoEditor::TabScreenChange() {
    if (showingDocument_)
        return; // an undo or redo shows the screen of its change: no store, no pass
    ScreenLoadReport loaded;
    const std::vector<std::string> links =
        Document.ChangeScreen(TabScreen->TabIndex() + 1, cbAutoReturn->isChecked(), &loaded);
    EdCurr->setText(QString::number(CurrentScreen));
    QStringList added;
    for (const std::string& message : links) {
        SetStatus(Q(message));
        added << Q(message);
    }
    // The line shows the last one; its tooltip keeps them all.
    if (!added.isEmpty())
        StatusBar1->SetPanelHint(1, added.join(QLatin1Char('\n')));
    ShowLoadedScreen(loaded);
    ShowPlayerPalette();
}

void TPimoEditor::ShowPlayerPalette() {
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
    const std::array<int, 2> positions{1, 3};
    const std::array<TComboBox*, 2> selectors{cbNeigbourUp, cbNeigbourDown};
    bool stored = false;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int index = selectors[i]->ItemIndex();
        if (index != Document.Screen().Neighbours[static_cast<std::size_t>(positions[i] - 1)]) {
            Document.SetNeighbour(positions[i], index); // stores the screen at once
            stored = true;
        }
    }
    if (!stored)
        Document.StoreCurrentScreen();
    ShowNeighbourRows(cbNeigbourUp->ItemIndex(), cbNeigbourDown->ItemIndex());
}

void TPimoEditor::cbNeigbourSidePick(TComboBox* Sender) {
    Document.SetNeighbour(Sender->Tag, Sender->ItemIndex());
}

void TPimoEditor::cbNeigbourMouseDown(TComboBox* Sender, TMouseButton Button) {
    if (Button == mbRight && Sender->ItemIndex() != 0)
        TabScreen->SetTabIndex(Sender->ItemIndex() - 1);
}

// ---- Undo, redo and closing -------------------------------------------------

void TPimoEditor::ShowDocument(bool ScreenChanged) {
    showingDocument_ = true;
    TabScreen->SetTabIndex(CurrentScreen - 1);
    showingDocument_ = false;
    EdCurr->setText(QString::number(CurrentScreen));
    {
        const PictureCache::Batch pictures(Pictures);
        ShowSelectors();
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
            ShowSlot(slot);
        const ScreenState& screen = Document.Screen();
        ShowNeighbourRows(screen.Neighbours[0], screen.Neighbours[2]);
    }
    if (ScreenChanged)
        ShowPlayerPalette();
    ShowPendingMessages();
}

void TPimoEditor::EditUndo() {
    if (Mouse.IsDragging)
        return; // a drag in progress is finished by its drop first
    const std::optional<HistoryMove> undone = Document.Undo();
    if (!undone)
        return;
    ShowDocument(undone->ScreenChanged);
    SetStatus(QStringLiteral("Undone: ") + Q(undone->Text));
}

void TPimoEditor::EditRedo() {
    if (Mouse.IsDragging)
        return;
    const std::optional<HistoryMove> redone = Document.Redo();
    if (!redone)
        return;
    ShowDocument(redone->ScreenChanged);
    SetStatus(QStringLiteral("Redone: ") + Q(redone->Text));
}

bool TPimoEditor::MayClose() {
    if (mayClose_ || !Document.IsModified())
        return true;
    const TModalResult answer = Dialogs().AskSaveChanges(
        windowTitle(), QStringLiteral("Save changes to ") + FileNameEdit1->Text() +
                           QStringLiteral(" before closing?"));
    if (answer == mrNo)
        return mayClose_ = true;
    if (answer != mrYes)
        return false;
    // Save as its button does; a failed save shows its error and keeps the window open.
    RunGuarded([this] { BitBtnSaveClick(); });
    return mayClose_ = !Document.IsModified();
}

void TPimoEditor::closeEvent(QCloseEvent* event) {
    if (MayClose())
        event->accept();
    else
        event->ignore();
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
    Document.MarkSaved();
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
    loadDeclined_ = Dialogs().MessageDlg(
                        QStringLiteral("Load file"),
                        QStringLiteral("Are you sure to drop current Level and load from file?"),
                        mtConfirmation) != mrYes;
    if (loadDeclined_)
        return;
    LoadLevelFile(name);
}

QString TPimoEditor::NotLevelFileProblem(const QString& name) const {
    if (ProbeFile(S(name)).Kind != FileKind::Regular)
        return {}; // Load names the problem itself
    std::string bytes;
    try {
        bytes = ReadWholeFile(S(name));
    } catch (const FileError&) {
        return {}; // so does Load
    }
    const NotLevelFile check = CheckLevelFileBytes(bytes);
    if (!check)
        return {};
    const QString shown = ShownName(name);
    QString message;
    switch (check.Reason) {
    case NotLevelFile::Why::NulByte:
        message = tr("File %1 is not a level file: line %2 holds a NUL byte. Nothing was loaded.")
                      .arg(shown)
                      .arg(check.Line);
        break;
    case NotLevelFile::Why::LongLine:
        message = tr("File %1 is not a level file: line %2 is longer than %3 bytes. Nothing was "
                     "loaded.")
                      .arg(shown)
                      .arg(check.Line)
                      .arg(kMaxLevelLineBytes);
        break;
    default:
        message = tr("File %1 is not a level file: it is a %2 picture. Nothing was loaded.")
                      .arg(shown, Q(check.Picture));
        break;
    }
    return message;
}

void TPimoEditor::LoadLevelFromCommandLine(const QString& FileName) {
    if (const QString problem = NotLevelFileProblem(FileName); !problem.isEmpty()) {
        Dialogs().ShowMessage(problem);
        return;
    }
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
    const QString name = urls.first().toLocalFile();
    if (const QString problem = NotLevelFileProblem(name); !problem.isEmpty()) {
        // Refused: the field and the level stay as they are.
        QTimer::singleShot(0, this, [problem] { Dialogs().ShowMessage(problem); });
        return;
    }
    const QString fieldBefore = FileNameEdit1->Text();
    FileNameEdit1->SetText(name);
    // After the drop has finished: the drag source is not kept waiting while
    // the question is open. Answered No, the field names the level's file again.
    QTimer::singleShot(0, this, [this, fieldBefore] {
        RunGuarded([this] { BitBtnLoadClick(); });
        if (loadDeclined_)
            FileNameEdit1->SetText(fieldBefore);
    });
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

    LevelDocument::Group step(Document, "File " + S(ShownName(name)) + " read.");
    FormCreate();
    LoadScreen(Screens[1]);
    TabScreen->SetTabIndex(0);
    Document.SetCurrentScreen(1);
    EdCurr->setText(QStringLiteral("1"));

    Screens = content.Screens;
    if (content.TooManyLines) {
        const QString error = tr("File %1 has more than 20 lines: line %2 and the lines after it "
                                 "were not read, since a level holds 20 screens.")
                                  .arg(ShownName(name))
                                  .arg(content.FirstExtraLine);
        if (!Dialogs().ShowError(error))
            EndProgram();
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
    Document.SetCurrentScreen(1);
    EdCurr->setText(QString::number(CurrentScreen));
    Document.MarkSaved();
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
        // The editor stays active: its keys go on working on the level.
        levelMap_->setAttribute(Qt::WA_ShowWithoutActivating);
        GiveKeysTo(levelMap_);
    }
    if (!levelMap_->isVisible())
        PlaceLevelMap(*this, *levelMap_);
    levelMap_->show();
    levelMap_->raise();
}

} // namespace pimo::ui
