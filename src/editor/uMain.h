#pragma once

#include "controls/PictureCache.h"
#include "controls/TColorBox.h"
#include "controls/TComboBox.h"
#include "controls/TFileNameEdit.h"
#include "controls/TImage.h"
#include "controls/TShape.h"
#include "controls/TStatusBar.h"
#include "controls/TTabControl.h"

#include "level/ItemSlotTable.h"
#include "level/ScreenState.h"
#include "level/ScreenStrings.h"

#include <QWidget>

#include <array>
#include <map>
#include <string>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pimo::ui {
class LevelMapView;
class WindowMapSource;
} // namespace pimo::ui

namespace pimo::ui {

// The editor's one window. It owns every control and all level state: the
// slots of the screen being edited (with the control each one holds), the 20
// screen strings, the current screen number, the neighbour previews and the
// drag state. The rules live in the level engine; the window applies them to
// its controls.
class TPimoEditor : public QWidget {
    Q_OBJECT
  public:
    explicit TPimoEditor(QWidget* parent = nullptr);
    ~TPimoEditor() override;

    // Level state.
    ItemSlotTable ItemSlots;
    std::array<TControl*, ItemSlotTable::kSlotCount + 1> SlotControls{}; // [1..100]
    ScreenStrings Screens;
    int CurrentScreen = 1;
    std::array<TShape*, 33> PreviewShapes{}; // [1..32]

    // Drag state.
    int DownX = 0;
    int DownY = 0;
    int DownButton = 0;

    // Controls, named as the window's design names them.
    TTabControl* TabScreen = nullptr;
    QFrame* Panel1 = nullptr;
    TShape* ShapeWall = nullptr;
    TImage* ImageDyn = nullptr;
    TImage* ImageWaterBar = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    TComboBox* cbNeigbourUp = nullptr;
    TComboBox* cbNeigbourDown = nullptr;
    TComboBox* cbNeigbourLeft = nullptr;
    TComboBox* cbNeigbourRight = nullptr;
    QLineEdit* EdCurr = nullptr;
    QCheckBox* cbAutoReturn = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    TColorBox* ColorBox1 = nullptr;
    TColorBox* ColorBox2 = nullptr;
    TColorBox* ColorBox3 = nullptr;
    QPushButton* BitBtnLoad = nullptr;
    QPushButton* BitBtnSave = nullptr;
    QPushButton* BitBtnNew = nullptr;
    QPushButton* BitBtnShow = nullptr;
    QPushButton* BitBtnAsm = nullptr;
    QPushButton* BitBtnMap = nullptr; // opens the level map
    TStatusBar* StatusBar1 = nullptr;
    TFileNameEdit* FileNameEdit1 = nullptr;
    std::map<int, TImage*> PaletteImages; // by kind code
    TImage* ImagePlayer = nullptr;
    TImage* ImageWater = nullptr;
    std::array<QLabel*, 10> StaticTexts{}; // StaticText1..9 at [1..9]

    // Level operations.
    int AddItem(int Kind, int Col, int Row, int Span);
    void ClearItem(int Slot);
    void ClearAllItems();
    void SetItemPicture(TImage* Control, int Height, int Width, const QString& FileName);
    std::string EncodeScreen() const;
    void LoadScreen(const std::string& Text);
    void ShowNeighbourRows(int Up, int Down);
    void AddPreviewShape(int Row, int Col, int Width);
    void SetStatus(const QString& Message);
    void FormCreate();

    // The screen being edited as the encoder reads it.
    ScreenState CurrentScreenState() const;

    // Event handlers.
    void FormActivate();
    void BitBtnNewClick();
    void BitBtnSaveClick();
    void BitBtnLoadClick();
    void BitBtnAsmClick();
    void BitBtnShowClick();
    // Shows the "Level map" window (Ctrl+M, the button "Map").
    void ShowLevelMap();
    LevelMapView* LevelMap() const { return levelMap_; }
    void ImageItemClick(TControl* Sender);
    void ColorBox1GetColors(TColorBox* Sender);
    void ColorBoxChange();
    void TabScreenChange();
    void cbNeigbourChange();
    void cbNeigbourMouseDown(TComboBox* Sender, TMouseButton Button);
    void ShapeWallMouseDown(TControl* Sender, TMouseButton Button, int X, int Y);
    void ShapeWallMouseMove(TControl* Sender, int X, int Y);
    void ShapeWallMouseUp(TControl* Sender);
    void ImageDynMouseDown(TControl* Sender, int X, int Y);
    void ImageDynMouseMove(TControl* Sender, int X, int Y);
    void ImageDynEndDrag(TControl* Sender);
    void ImageDynMouseUp(TControl* Sender);

    // Decoded picture files, shared by every item of a kind.
    PictureCache Pictures;

  protected:
    bool event(QEvent* event) override;

  private:
    friend class WidgetScreenLoader;

    // Places a wall or item and makes its control; no message boxes.
    AddResult PlaceItem(int Kind, int Col, int Row, int Span);
    TControl* MakeItemControl(int Kind, int Col, int Row, int Span, int Slot);
    QColor WallRowColour(int WallRow) const;
    TColorBox* ColourBoxOfRow(int WallRow) const;
    // The picture of a file, or null; a missing file is named in the next messages.
    QPixmap LoadPicture(const QString& FileName);
    void ShowPendingMessages();
    // Why Load cannot use the name (missing, a folder, a device, the system's
    // reason) as a status message; empty for a regular file.
    QString LoadProblem(const QString& name) const;
    void LoadPlayerPalettePicture(const QString& FileName);

    void BuildLayout();
    void BuildNeighbourBox();
    void BuildPalette();
    void BuildColourBox();
    void BuildButtons();

    bool shownOnce_ = false;
    QStringList pendingMessages_;
    QStringList missingPictures_;
    WindowMapSource* mapSource_ = nullptr;
    LevelMapView* levelMap_ = nullptr;
};

extern TPimoEditor* PimoEditor;

} // namespace pimo::ui
