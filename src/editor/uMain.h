#pragma once

#include "FileNameText.h"
#include "PanelPlacing.h"
#include "PanelSelection.h"
#include "PictureCache.h"
#include "controls/TColorBox.h"
#include "controls/TComboBox.h"
#include "controls/TFileNameEdit.h"
#include "controls/TImage.h"
#include "controls/TShape.h"
#include "controls/TStatusBar.h"
#include "controls/TTabControl.h"

#include "level/GroupRules.h"
#include "level/ItemSlotTable.h"
#include "level/LevelChange.h"
#include "level/LevelDocument.h"
#include "level/Mirror.h"
#include "level/PiecesClipboard.h"
#include "level/Placement.h"
#include "level/ScreenCommands.h"
#include "level/ScreenStrings.h"
#include "level/Selection.h"
#include "level/SelectionWords.h"
#include "levelfile/FileRecord.h"
#include "levelfile/RecoveryFile.h"

#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QCompleter;
class QDragEnterEvent;
class QDropEvent;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QShortcut;

namespace pimo {
class DocumentCheck;
struct LevelFinding;
} // namespace pimo

namespace pimo::ui {
class LevelMapView;
class DocumentMapSource;
class ProblemsWindow;
class DiskWatch;
class EndSignals;
class RecoveryJournal;
} // namespace pimo::ui

namespace pimo::ui {

// The editor's one window: a view of the level document. The handlers turn
// pixels into cells and call one operation of the document; Apply redraws
// the controls from the change the operation returns. The window owns the
// controls: one per occupied slot, the neighbour previews, and the drag state.
class TPimoEditor : public QWidget {
    Q_OBJECT
  public:
    explicit TPimoEditor(QWidget* parent = nullptr);
    ~TPimoEditor() override;

    // The level and its undo history, read only: every change of the level
    // is one of its operations, which the window calls, and the window
    // follows each change from its subscription (Apply), whoever made it.
    const LevelDocument& Document() const { return document_; }
    // The document's state under the names the window has always used (read only).
    const ItemSlotTable& ItemSlots = document_.Slots();
    const ScreenStrings& Screens = document_.Screens();
    const int& CurrentScreen = document_.CurrentScreen();

    std::array<TControl*, ItemSlotTable::kSlotCount + 1> SlotControls{}; // [1..100]
    std::array<TShape*, 33> PreviewShapes{};                             // [1..32]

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

    // Level operations: each calls the document and applies its change.
    int AddItem(int Kind, int Col, int Row, int Span);
    void ClearItem(int Slot);
    void ClearAllItems();
    std::string EncodeScreen() const;
    // Rebuilds the screen being edited from a string (one undo step).
    void LoadScreen(const std::string& Text);
    void SetStatus(const QString& Message);

    // Goes to another screen, as the keys, the right clicks, the map and a
    // click on its tab do: stores the screen left, runs the auto-return pass
    // when its box is ticked, and shows the screen entered.
    void GoToScreen(int Screen);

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
    // ---- Problems (uMainProblems.cpp) --------------------------------------
    // The findings of the level check of the level as Save would write it,
    // up to date with every change.
    const std::vector<LevelFinding>& Problems();
    // Shows the "Problems" window (Ctrl+Shift+P, the map's count of findings).
    void ShowProblems();
    ProblemsWindow* ProblemsList() const { return problems_; }
    // Goes to the screen of a finding and selects the walls and items it
    // names; a link's finding puts the focus on that link's selector.
    void GoToProblem(const LevelFinding& Finding);
    // The next or previous finding after the last one gone to (F8, Shift+F8).
    void GoToNextProblem(bool Forward);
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
    // A pick in the Left or Right selector: recorded in the level, stored with
    // the next storing of the screen.
    void cbNeigbourSidePick(TComboBox* Sender);

    // Screens as units (uMainScreens.cpp): each one operation of the
    // document on the screen named, from the tabs' and the map's context
    // menu, the paste keys (Ctrl+Shift+V; with Alt the links too) and the
    // map's drag and drop.
    QMenu* ScreenMenu(int Screen); // the context menu of a screen, deleted when closed
    void ShowScreenMenu(int Screen, const QPoint& GlobalPos);
    void CopyScreen(int Screen);
    // The clipboard's text into a screen, or a status line that says why not.
    void PasteScreen(int Screen, bool TakeLinks);
    void ClearScreen(int Screen);
    void SwapScreenWith(int Screen); // asks for the other screen
    void MoveScreenTo(int Screen);   // asks for the new number
    void DuplicateScreen(int Screen);
    void SwapScreens(int A, int B);
    // One row of the screen commands on a screen: asks for the second screen
    // number where the row takes one, then runs the row's operation (its
    // other form with Flag).
    void RunScreenCommand(const ScreenCommand& Row, int Screen, bool Flag = false);
    // Links A and B both ways, A on Side (1..4: Up, Right, Down, Left) of B.
    void LinkScreens(int A, int B, int Side);
    // ---- The selection (uMainSelection.cpp) ------------------------------------
    // The walls and items selected on the screen being edited. It belongs to
    // the window, not to the level: a change of screen, New, Load, an undo and
    // a redo clear it.
    const Selection& Selected() const { return selection_.Selected; }
    // The piece the keyboard's focus mark is on, 0 for none.
    int FocusedSlot() const { return selection_.FocusSlot; }
    // The clipboard format of copied walls and items (beside the plain text).
    static const char* const kPiecesMimeType;
    void SelectAll();                              // Ctrl+A
    void ClearSelection();                         // Escape
    void DeleteSelection();                        // Delete, Backspace
    void NudgeSelection(NudgeDirection Direction); // the arrow keys
    void CopySelection();                          // Ctrl+C
    void CutSelection();                           // Ctrl+X
    void PasteFromClipboard();                     // Ctrl+V
    void DuplicateSelection();                     // Ctrl+D
    void SelectFocusedPiece();                     // Space on the panel

    // ---- Placing where the pointer is (uMainPlace.cpp) ---------------------------
    // A palette picture dragged onto the panel places its piece at the cell
    // under the pointer; Shift+click arms it as a stamp, whose clicks on the
    // panel's background place one each (a wall: press, drag and release
    // along a wall row draw one). Escape, a right click or a click on another
    // picture ends the stamp. A plain click places at column 15, row 7.
    TImage* ArmedStamp() const { return placing_.Armed; }
    void ArmStamp(TImage* Picture);
    void EndStamp();
    void EscapeKey(); // ends the stamp, else clears the selection
    // The cell and the piece under the pointer, as its section of the status
    // line shows them; empty while the pointer is off the panel.
    QString PointerInfo() const;
    // H and V while the panel has the focus, and the panel's right-click menu.
    void MirrorSelection(MirrorAxis Axis);
    QMenu* PanelMenu(); // deleted when closed

    // ---- Files by the desktop's dialogs (uMainOpenSave.cpp) -----------------------
    // Open… (Ctrl+Shift+O) and Save As… (Ctrl+Shift+S): the file dialog, from
    // the folder of the field's file, then Load or Save with the name chosen
    // in the field. Answered No, Load leaves the field as it was.
    void FileOpenDialog();
    void FileSaveAsDialog();
    // The level files last opened or saved, newest first (at most 10), kept
    // across starts; the field offers them as it is edited.
    QStringList RecentLevelFiles() const;
    QCompleter* RecentCompleter() const { return recentCompleter_; }

    // Undo and redo (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y).
    void EditUndo();
    void EditRedo();
    // Asks about unsaved changes; true when the window may close.
    bool MayClose();

    // Decoded picture files, shared by every item of a kind.
    PictureCache Pictures;

    // The folder that "Pic\..." picture names are read from: "Pic" (relative
    // to the current folder) unless the start-up found it elsewhere; empty
    // when there is none, and items then show their letter without a message.
    void SetPictureFolder(const QString& Folder) { pictureFolder_ = Folder; }
    QString PictureFolder() const { return pictureFolder_; }

    // The level named on the command line: into the file-name field and
    // loaded without the question. False when it was refused as no level
    // file at all (nothing changed).
    bool LoadLevelFromCommandLine(const QString& FileName);

    // ---- Nothing lost (uMainRecovery.cpp) ----------------------------------
    // Keeps unsaved work in a recovery file of this editor's own in `Folder`
    // (the user's recovery folder when empty) after each change and before any
    // box opens, and ends on SIGTERM, SIGHUP and SIGINT after keeping it.
    void StartRecovery(const QString& Folder = {});
    RecoveryJournal* Journal = nullptr; // null until StartRecovery
    // Asks about each recovery file whose editor no longer runs, newest first,
    // until one is restored; sets damaged ones aside. True when one was restored.
    bool OfferRecoveredLevels();
    // Brings back a journaled level: strings, screen on view and file-name
    // field, as one step, unsaved.
    void RestoreLevel(const RecoveryRecord& Record);
    // The end the user chose (closed after Save or Discard, or nothing unsaved).
    void EndNormally();
    // What the file named in the field was when last loaded or saved; its
    // changes by another program are told on the status line.
    DiskWatch* Watch = nullptr;

  protected:
    bool event(QEvent* event) override;
    // The panel's background and keys for the selection.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // A file dropped on the window goes into the file-name field and Load runs.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Tests and benchmarks set a level up through the document itself; the
    // window follows what they do as it follows its own calls.
    friend struct DocumentAccess;
    LevelDocument document_;
    // The level check, made first: it follows the document before any view
    // of it does.
    std::unique_ptr<DocumentCheck> documentCheck_;
    Subscription windowSubscription_;
    // Shows what one operation of the document changed: the tab and number
    // of the current screen, the status line, the controls of the changed
    // slots (or all of them for a screen rebuilt), the selectors, the water
    // bar, the previews, the player palette, the load's messages and the file
    // the level belongs to. Runs from the window's subscription to the
    // document, after the document's other listeners.
    void Apply(const LevelChange& Change);

    // The watch follows the file the level belongs to.
    void WatchFile(const DocumentFile& File);
    // The questions before Save replaces `Name`: a file of another level, a
    // file changed by another program, lines after a Ctrl-Z that Load did
    // not read. False: not saved.
    bool MaySaveOver(const QString& Name);
    void EndBySignal(int Signal);
    EndSignals* endSignals_ = nullptr;
    Subscription journalSubscription_;

    // The panel (uMainPanel.cpp): slot controls, pictures, previews.
    TControl* MakeItemControl(int Kind, int Col, int Row, int Span, int Slot);
    void FreeSlotControl(int Slot);
    // Makes the control of a slot show the document's slot.
    void ShowSlot(int Slot);
    // Shows every slot: afresh for a screen loaded, else only what differs.
    void ShowAllSlots(bool Afresh);
    void SetItemPicture(TImage* Control, int Height, int Width, const QString& FileName);
    void ShowNeighbourRows(int Up, int Down);
    void AddPreviewShape(int Row, int Col, int Width);
    void ShowSelectors();
    void ShowPlayerPalette();
    TColorBox* ColourBoxOfRow(int WallRow) const;
    // The picture of a file, or null; a missing file is named in the next messages.
    QPixmap LoadPicture(const QString& FileName);
    void ShowPendingMessages();
    // Why Load cannot use the name (missing, a folder, a device, the system's
    // reason) as a status message; empty for a regular file.
    QString LoadProblem(const QString& name) const;
    void LoadPlayerPalettePicture(const QString& FileName);
    // Why a dropped file or one named on the command line is refused as no
    // level file at all (a picture, binary data); empty when it is not.
    QString NotLevelFileProblem(const QString& name) const;
    // Load once the question is answered: reads the file named in the field.
    void LoadLevelFile(const QString& name);

    void BuildLayout();
    void BuildNeighbourBox();
    void BuildPalette();
    void BuildColourBox();
    void BuildButtons();
    void BuildUndoKeys();
    void BuildKeys();
    void BuildScreenCommands();
    void BuildProblemKeys();
    // The focus leaves the file-name field at a press elsewhere in the window.
    void BuildFocus();

    // The selection (uMainSelection.cpp).
    void BuildSelection();
    void ShowSelectionKeys();
    void ShowMarks(int Slot);
    void ShowPieceName(int Slot);
    void SetSelection(const Selection& Next, bool Say);
    void SetFocusSlot(int Slot);
    // Follows a change of the document: clears the selection where the
    // screen shows other pieces, keeps marks and names on the pieces.
    void FollowChange(const LevelChange& Change);
    bool PanelEvent(QWidget* Watched, QEvent* Event);
    void MoveBand(const QPoint& At);
    // The drag of a group; each returns whether it took the event.
    bool GroupMouseDown(TControl* Sender, TMouseButton Button, int X, int Y);
    bool GroupMouseMove(TControl* Sender, int X, int Y);
    bool GroupMouseUp(TControl* Sender, TMouseButton Button);
    bool FocusNextPiece(bool Forward);
    void PastePiecesAndSelect(const std::vector<TItemSlot>& Pieces, bool Duplicate);

    PanelSelection selection_;
    QShortcut* escapeKey_ = nullptr;

    // Placing where the pointer is (uMainPlace.cpp).
    void BuildPlacing();
    void PaletteMouseDown(TImage* Sender, TMouseButton Button, int X, int Y);
    void PaletteMouseMove(TImage* Sender, int X, int Y);
    void PaletteMouseUp(TImage* Sender, TMouseButton Button, int X, int Y);
    void PaletteClick(TImage* Sender);
    std::optional<QPoint> PanelPointAt(const QPoint& Global) const;
    void PlaceAtPointer(int Kind, const QPoint& At);
    void ShowPlaceMark(int Kind, const std::optional<Placement>& Place);
    // Takes the panel's events for the stamp, the pointer's section and the
    // mirror keys first; true when it took the event.
    bool PlacingEvent(QWidget* Watched, QEvent* Event);
    int PieceAt(const QPoint& At) const;
    void ShowPointerInfo(const QPoint& At);
    PanelPlacing placing_;

    // Files by the desktop's dialogs, the recent files and the title (uMainOpenSave.cpp).
    void BuildFileDialogs();
    void RememberFile(const QString& Name);
    void ShowTitle();
    QCompleter* recentCompleter_ = nullptr;

    std::array<int, ItemSlotTable::kSlotCount + 1> controlKinds_{}; // kind each control shows
    int draggedSlot_ = 0;   // the slot whose item is being dragged off the panel
    bool mayClose_ = false; // the question was answered: close without asking again
    // What a Save that failed was to write, and where: until the level or the
    // name changes, the close question does not offer Save again.
    struct FailedSave {
        ScreenStrings Level;
        QString Name;
    };
    std::optional<FailedSave> failedSave_;
    bool shownOnce_ = false;
    bool loadDeclined_ = false; // the last question of Load was not answered Yes
    QStringList pendingMessages_;
    QStringList missingPictures_;
    QString pictureFolder_ = QStringLiteral("Pic");
    DocumentMapSource* mapSource_ = nullptr;
    LevelMapView* levelMap_ = nullptr;
    ProblemsWindow* problems_ = nullptr;
    std::unique_ptr<LevelFinding> lastProblem_; // the finding F8 and Shift+F8 go on from
};

} // namespace pimo::ui
