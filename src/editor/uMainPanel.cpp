// The screen panel of the window: one control per occupied slot, the
// pictures they show, the neighbour previews, the selectors and the player
// palette, each drawn from the level document.
#include "uMain.h"
#include "uMainText.h"

#include "controls/DialogService.h"

#include "level/ItemKind.h"
#include "level/NeighbourPreviews.h"
#include "level/PanelGrid.h"
#include "level/WallColours.h"
#include "levelfile/FileAccess.h"

#include <QCheckBox>

namespace pimo::ui {

namespace {

constexpr const char* kPlayerSquare = "Pic\\Player-Square.png";
constexpr const char* kPlayerSquareBw = "Pic\\Player-Square-bw.png";

QString PicturePath(const QString& fileName) {
    return Q(NativePath(fileName.toUtf8().toStdString()));
}

// The colour a wall is drawn in (see WallShadeRgb).
QColor ShadeColour(int shade) {
    return QColor::fromRgb(WallShadeRgb(shade));
}

} // namespace

// Rows count from 0. A value other than 0 or 1 gives the third box, so the caller must keep
// WallRow in range.
TColorBox* TPimoEditor::ColourBoxOfRow(int WallRow) const {
    return WallRow == 0 ? ColorBox1 : WallRow == 1 ? ColorBox2 : ColorBox3;
}

// Makes the control for an occupied slot: a TShape for a wall, a TImage for the rest. The kind is
// noted in controlKinds_, which ShowSlot later compares with the level to see whether the control
// still fits. The caller must store the result in SlotControls. Tag carries the slot number, which
// ties the control to its slot.
TControl* TPimoEditor::MakeItemControl(int Kind, int Col, int Row, int Span, int Slot) {
    controlKinds_[static_cast<std::size_t>(Slot)] = Kind;
    const int left = CellLeft(Col);
    const int top = CellTop(Row);
    if (Kind == ikWall) {
        auto* wall = new TShape(Panel1);
        wall->DragMode = dmAutomatic;
        wall->SetBrushColor(ShadeColour(document_.WallShade(Slot)));
        wall->setGeometry(left, top, Span * kCellSize, kWallHeight);
        wall->Tag = Slot;
        // A selected piece of a group drags the group; any other the designed way.
        wall->OnMouseDown = [this](TControl* s, TMouseButton b, int x, int y) {
            if (!GroupMouseDown(s, b, x, y))
                ShapeWallMouseDown(s, b, x, y);
        };
        wall->OnMouseMove = [this](TControl* s, int x, int y) {
            if (!GroupMouseMove(s, x, y))
                ShapeWallMouseMove(s, x, y);
        };
        wall->OnMouseUp = [this](TControl* s, TMouseButton b, int, int) {
            if (!GroupMouseUp(s, b))
                ShapeWallMouseUp(s);
        };
        wall->show();
        return wall;
    }
    auto* image = new TImage(Panel1);
    image->move(left, top);
    image->Tag = Slot;
    image->DragMode = dmAutomatic;
    // As for walls, the group handlers are asked first, and the handlers for a single item run
    // only when they return false.
    image->OnMouseDown = [this](TControl* s, TMouseButton b, int x, int y) {
        if (!GroupMouseDown(s, b, x, y))
            ImageDynMouseDown(s, x, y);
    };
    image->OnMouseMove = [this](TControl* s, int x, int y) {
        if (!GroupMouseMove(s, x, y))
            ImageDynMouseMove(s, x, y);
    };
    image->OnMouseUp = [this](TControl* s, TMouseButton b, int, int) {
        if (!GroupMouseUp(s, b))
            ImageDynMouseUp(s);
    };
    // At the end of a group drag the drop of a single item must not run as well.
    image->OnEndDrag = [this](TControl* s) {
        if (!selection_.GroupDrag)
            ImageDynEndDrag(s);
    };
    // Kind 1 gives 97, the letter "a". The mask keeps odd kinds within one byte: 200 + 96 = 296
    // becomes 40.
    const QString letter(QChar(static_cast<char16_t>((Kind + 96) & 0xFF)));
    if (const ItemKindInfo* kind = FindItemKind(Kind); kind != nullptr && HasPicture(Kind)) {
        SetItemPicture(image, kind->Height, kind->Width, Q(std::string(kind->PictureFile)));
        // The picture could not be loaded, so the letter keeps the item visible and within reach
        // of the mouse.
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

// Also works for a slot without a control. Pointer and kind are reset together, so the next
// ShowSlot of an occupied slot builds a new control instead of using the freed one.
void TPimoEditor::FreeSlotControl(int Slot) {
    auto& control = SlotControls[static_cast<std::size_t>(Slot)];
    if (control != nullptr)
        control->Free();
    control = nullptr;
    controlKinds_[static_cast<std::size_t>(Slot)] = 0;
}

// Brings one slot's control in line with the level. An empty slot loses its control, a missing
// control or one of another kind is built anew, and a fitting one is kept and only moved, resized
// or recoloured where it differs.
void TPimoEditor::ShowSlot(int Slot) {
    const TItemSlot& slot = ItemSlots[Slot];
    TControl* control = SlotControls[static_cast<std::size_t>(Slot)];
    if (slot.Kind == 0) {
        // An item dragged off the panel has left the level; its control
        // stays under the mouse until the drop.
        if (Slot != draggedSlot_)
            FreeSlotControl(Slot);
        return;
    }
    // Class, picture and handlers are chosen when the control is made, so a change of kind needs a
    // new control.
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
        const QColor colour = ShadeColour(document_.WallShade(Slot));
        if (wall->BrushColor() != colour)
            wall->SetBrushColor(colour);
        return;
    }
    // An image's size depends on its kind alone, which is unchanged here, so only its position can
    // differ.
    const QPoint place(CellLeft(slot.Col), CellTop(slot.Row));
    if (control->pos() != place)
        control->move(place);
}

// Returns a null picture on failure, which callers test for. The file is then noted once in
// missingPictures_ and named by the next ShowPendingMessages.
QPixmap TPimoEditor::LoadPicture(const QString& FileName) {
    if (pictureFolder_.isEmpty())
        return {}; // no folder anywhere: said once at start-up
    QString path = PicturePath(FileName);
    const QString relativeFolder = QStringLiteral("Pic/");
    // Moves a path under Pic/ to the folder in use: with the folder "/data/Pic", "Pic/a.png"
    // becomes "/data/Pic/a.png". Other paths stay as they are.
    if (pictureFolder_ != QStringLiteral("Pic") && path.startsWith(relativeFolder))
        path = pictureFolder_ + QLatin1Char('/') + path.mid(relativeFolder.size());
    const QPixmap picture = Pictures.Load(path);
    if (picture.isNull() && !missingPictures_.contains(path))
        missingPictures_ << path;
    return picture;
}

// Height comes before Width here, the reverse of resize.
void TPimoEditor::SetItemPicture(TImage* Control, int Height, int Width, const QString& FileName) {
    Control->resize(Width, Height);
    Control->SetPicture(LoadPicture(FileName));
}

void TPimoEditor::ShowPendingMessages() {
    QStringList messages;
    // Both lists are emptied before the first box opens, so a call made while a box is open
    // repeats nothing.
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

void TPimoEditor::ShowSelectors() {
    const ScreenState& screen = document_.Screen();
    // The order up, right, down, left must match the indexes of screen.Neighbours. Each selector
    // lists the numbers from 0 upwards, so an item's index equals the screen number it shows.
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

// The old shapes go first, because AddPreviewShape fills only empty places. Places count from 1;
// index 0 stays unused.
void TPimoEditor::ShowNeighbourRows(int Up, int Down) {
    for (std::size_t i = 1; i < PreviewShapes.size(); ++i) {
        if (PreviewShapes[i] != nullptr)
            PreviewShapes[i]->Free();
        PreviewShapes[i] = nullptr;
    }
    for (const PreviewShape& shape : NeighbourRowPreviews(Screens, Up, Down))
        AddPreviewShape(shape.Row, shape.Col, shape.Width);
}

// Takes the first empty place; when none is left, nothing is added.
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
        // Qt keeps a child added to an already visible parent hidden until it is shown.
        shape->show();
        PreviewShapes[i] = shape;
        return;
    }
}

void TPimoEditor::ShowPlayerPalette() {
    const bool first = CurrentScreen == 1;
    // An armed player stamp must end here, or it would stay armed on a screen where its palette
    // image is disabled.
    if (!first && ArmedStamp() == ImagePlayer)
        EndStamp(); // the player start goes on screen 1 only
    ImagePlayer->setEnabled(first);
    ImagePlayer->setToolTip(first ? QString() : tr("The player start goes on screen 1 only."));
    LoadPlayerPalettePicture(QString::fromUtf8(first ? kPlayerSquare : kPlayerSquareBw));
}

// A failed load is reported at once, together with any messages still waiting. The placeholder
// keeps the palette entry visible.
void TPimoEditor::LoadPlayerPalettePicture(const QString& FileName) {
    const QPixmap picture = LoadPicture(FileName);
    if (picture.isNull()) {
        ImagePlayer->SetPlaceholder(QStringLiteral("a"));
        ShowPendingMessages();
        return;
    }
    ImagePlayer->SetPicture(picture);
}

// Afresh frees every control first, even one being dragged, which ShowSlot would spare, and then
// builds the occupied slots. Otherwise empty slots are visited too, so that controls left over
// from removed items go.
void TPimoEditor::ShowAllSlots(bool Afresh) {
    if (Afresh)
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
            FreeSlotControl(slot);
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (!Afresh || ItemSlots[slot].Kind != 0)
            ShowSlot(slot);
}

} // namespace pimo::ui
