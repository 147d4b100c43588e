// Builds the window's controls with their designed positions, sizes, texts
// and handlers. Positions inside a group box are relative to its client area.
#include "uMain.h"
#include "uMainText.h"

#include "FontConfigPreload.h"
#include "controls/DialogService.h"
#include "controls/HandlerGuard.h"

#include "level/ItemKind.h"
#include "level/WallColours.h"
#include "levelcheck/DocumentCheck.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResource>
#include <QShortcut>

#include <cstdint>
#include <cstring>
#include <future>
#include <optional>

namespace pimo::ui {

namespace {

// The client area of a group box starts below its caption.
constexpr int kBoxClientLeft = 2;
constexpr int kBoxClientTop = 28;

void PlaceInBox(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left + kBoxClientLeft, top + kBoxClientTop, width, height);
}

struct PaletteEntry {
    int Kind;
    int Left, Top, Width, Height;
    bool Stretch;
    const char* Picture; // its drawing, pictures/NAME.png, built into NAME.argb
};

constexpr PaletteEntry kPalette[] = {
    {ikWall, 16, 40, 80, 80, true, "palette-wall"},
    {ikDoorM, 120, 40, 40, 80, true, "palette-door-magenta"},
    {ikDoorG, 176, 40, 40, 80, true, "palette-door-green"},
    {ikDoorR, 232, 40, 40, 80, true, "palette-door-red"},
    {ikKeyM, 296, 8, 40, 40, true, "palette-key-magenta"},
    {ikKeyG, 296, 56, 40, 40, true, "palette-key-green"},
    {ikKeyR, 296, 104, 40, 40, true, "palette-key-red"},
    {ikBarrier, 360, 40, 40, 80, true, "palette-barrier"},
    {ikBarrierBlink, 408, 40, 40, 80, true, "palette-barrier-blink"},
    {ikSpider, 16, 168, 80, 80, false, "palette-spider"},
    {ikBat, 112, 168, 80, 80, false, "palette-bat"},
    {ikMoth, 208, 168, 80, 80, false, "palette-moth"},
    {ikSnake, 304, 192, 80, 40, false, "palette-snake"},
    {ikScorpion, 400, 192, 40, 40, false, "palette-scorpion"},
    {ikPlayer, 16, 304, 80, 80, true, "palette-player"},
    {ikVictim, 112, 304, 80, 80, true, "palette-victim"},
    {ikLight, 216, 304, 40, 80, true, "palette-light"},
    {ikGranade, 266, 304, 40, 80, true, "palette-granade"},
    {ikMediKit, 312, 304, 40, 40, true, "palette-medikit"},
    {ikRaft, 360, 304, 80, 40, false, "palette-raft"},
    {ikWater, 376, 344, 40, 40, true, "palette-water"},
};

// One built-in picture, as the build decoded it (buildtools/RawPictures.cpp):
// width and height, then premultiplied ARGB rows. Copied out, as resource
// data need not be aligned for 32-bit pixels; null if the data is not whole.
QImage ReadRawPicture(const char* name) {
    const QResource resource(QStringLiteral(":/pictures/") + QLatin1String(name) +
                             QStringLiteral(".argb"));
    const auto* data = resource.data();
    std::uint32_t size[2] = {0, 0};
    if (data == nullptr || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < qint64{sizeof size})
        return {};
    std::memcpy(size, data, sizeof size);
    const qint64 rowBytes = qint64{size[0]} * 4;
    if (size[0] == 0 || size[1] == 0 || size[0] > 4096 || size[1] > 4096 ||
        resource.size() != qint64{sizeof size} + rowBytes * size[1])
        return {};
    QImage image(static_cast<int>(size[0]), static_cast<int>(size[1]),
                 QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), data + sizeof size + rowBytes * y,
                    static_cast<std::size_t>(rowBytes));
    return image;
}

// Work of the first frame done on a second thread while the controls are
// built: the font database is read (the first caption waits for it, as it
// would for its own reading) and the window's own pictures are copied out, to
// be taken when the controls are done, before the window is first shown.
// Last it loads Qt's image plug-ins, which the style's own pictures would
// otherwise load in the middle of the first paint.
class BuiltInPictures {
  public:
    BuiltInPictures() : read_(std::async(std::launch::async, &BuiltInPictures::Read)) {}

    // Each picture is taken once: handed over whole, its pixels become the
    // control's without a copy.
    QPixmap Take(const char* name) {
        if (!images_)
            images_ = read_.get();
        return QPixmap::fromImage(images_->take(QLatin1String(name)));
    }

  private:
    using Images = QHash<QString, QImage>;

    static Images Read() {
        FontConfigPreload::WaitUntilRead();
        QFontDatabase::families();
        // The first font opened also looks up its fallback families, which
        // Qt keeps for all threads: the first caption then only opens its face.
        QFontMetrics(QGuiApplication::font()).height();
        Images images;
        const auto read = [&](const char* name) {
            images.insert(QLatin1String(name), ReadRawPicture(name));
        };
        read("image-dyn");
        read("water-bar");
        for (const PaletteEntry& entry : kPalette)
            read(entry.Picture);
        QImageReader::supportedImageFormats();
        return images;
    }

    std::future<Images> read_;
    std::optional<Images> images_;
};

} // namespace

TPimoEditor::TPimoEditor(QWidget* parent)
    : QWidget(parent), documentCheck_(std::make_unique<DocumentCheck>(document_)) {
    setAcceptDrops(true);
    BuildLayout();
    // The level at start belongs to the file the field names, never read.
    document_.BelongTo(DocumentFile{S(FileNameEdit1->Text()), {}});
    // From here on the window follows every change of the level, after the
    // document's other listeners (the map, the journal) have.
    windowSubscription_ =
        document_.SubscribeLast([this](const LevelChange& change) { Apply(change); });
    // A file dropped on the name field loads too, instead of pasting its URL.
    FileNameEdit1->Edit()->setAcceptDrops(false);
    BuildUndoKeys();
    BuildSelection();
    // Every box opens over this window, raised, wherever the window is.
    SetDialogOwner(this);
    BuildPlacing();
    BuildFileDialogs();
    // "End program" in the error box asks about unsaved changes first.
    SetEndProgram([this] {
        if (MayClose()) {
            EndNormally();
            QCoreApplication::exit(1);
        }
    });
}

void TPimoEditor::BuildLayout() {
    BuiltInPictures pictures;
    setWindowTitle(QStringLiteral("PIMO Editor"));
    setFixedSize(1920, 1080);
    move(710, 307);

    QStringList tabs;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        tabs << QString::number(screen);
    TabScreen = new TTabControl(this, tabs, 60);
    TabScreen->setObjectName(QStringLiteral("TabScreen"));
    TabScreen->setGeometry(56, 104, 1281, 752);
    TabScreen->OnChange = [this] { TabScreenChange(); };

    Panel1 = new QFrame(TabScreen);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, TTabControl::kTabBarHeight, 1280, 720);
    Panel1->setAutoFillBackground(true);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);

    // Templates of a wall and an item: never shown, never used.
    ShapeWall = new TShape(Panel1);
    ShapeWall->setGeometry(136, 208, 94, 105);
    ShapeWall->Tag = 1;
    ShapeWall->DragMode = dmAutomatic;
    ShapeWall->hide();
    ImageDyn = new TImage(Panel1);
    ImageDyn->setGeometry(717, 279, 80, 80);
    ImageDyn->Tag = 2;
    ImageDyn->DragMode = dmAutomatic;
    ImageDyn->hide();

    ImageWaterBar = new TImage(Panel1);
    ImageWaterBar->setGeometry(0, 680, 1280, 40);
    ImageWaterBar->SetStretch(true);
    ImageWaterBar->hide();

    BuildNeighbourBox();
    BuildPalette();
    BuildColourBox();
    BuildButtons();

    StatusBar1 =
        new TStatusBar(this, {{QStringLiteral("Status"), 60}, {QStringLiteral("Ok"), 800}});
    StatusBar1->setGeometry(0, 1044, 1920, 36);

    BuildKeys();

    ImageDyn->SetPicture(pictures.Take("image-dyn"));
    ImageWaterBar->SetPicture(pictures.Take("water-bar"));
    for (const PaletteEntry& entry : kPalette)
        PaletteImages[entry.Kind]->SetPicture(pictures.Take(entry.Picture));
    BuildScreenCommands();
    BuildProblemKeys();
    BuildFocus();
}

void TPimoEditor::BuildNeighbourBox() {
    GroupBox1 = new QGroupBox(QStringLiteral("Neighbours"), this);
    GroupBox1->setGeometry(1432, 24, 388, 185);

    auto makeSelector = [this](int tag, int left, int top, bool hasChange) {
        auto* box = new TComboBox(GroupBox1);
        for (int n = 0; n <= ScreenStrings::kScreenCount; ++n)
            box->addItem(QString::number(n));
        box->SetItemIndex(0);
        box->Tag = tag;
        PlaceInBox(box, left, top, 78, 33);
        if (hasChange)
            box->OnChange = [this](TComboBox*) { cbNeigbourChange(); };
        else
            box->OnChange = [this](TComboBox* sender) { cbNeigbourSidePick(sender); };
        box->OnMouseDown = [this](TComboBox* sender, TMouseButton button, int, int) {
            cbNeigbourMouseDown(sender, button);
        };
        return box;
    };
    cbNeigbourUp = makeSelector(1, 136, 8, true);
    cbNeigbourDown = makeSelector(3, 136, 96, true);
    cbNeigbourLeft = makeSelector(4, 56, 56, false);
    cbNeigbourRight = makeSelector(2, 216, 56, false);
    cbNeigbourUp->setObjectName(QStringLiteral("cbNeigbourUp"));
    cbNeigbourDown->setObjectName(QStringLiteral("cbNeigbourDown"));
    cbNeigbourLeft->setObjectName(QStringLiteral("cbNeigbourLeft"));
    cbNeigbourRight->setObjectName(QStringLiteral("cbNeigbourRight"));

    EdCurr = new QLineEdit(QStringLiteral("1"), GroupBox1);
    EdCurr->setReadOnly(true);
    EdCurr->setAlignment(Qt::AlignCenter);
    PlaceInBox(EdCurr, 152, 56, 48, 33);

    cbAutoReturn = new QCheckBox(QStringLiteral("AutoReturn"), GroupBox1);
    cbAutoReturn->setChecked(true);
    cbAutoReturn->setToolTip(
        QStringLiteral("Auto-Insert corresponding Return-Level if still zero."));
    PlaceInBox(cbAutoReturn, 256, 116, 121, 29);

    setTabOrder(cbNeigbourUp, cbNeigbourDown);
    setTabOrder(cbNeigbourDown, cbNeigbourLeft);
    setTabOrder(cbNeigbourLeft, cbNeigbourRight);
    setTabOrder(cbNeigbourRight, EdCurr);
    setTabOrder(EdCurr, cbAutoReturn);
}

void TPimoEditor::BuildPalette() {
    GroupBox2 = new QGroupBox(QStringLiteral("Items "), this);
    GroupBox2->setGeometry(1432, 240, 461, 456);

    auto caption = [this](int number, const char* text, int left, int top, int width) {
        auto* label = new QLabel(QString::fromUtf8(text), GroupBox2);
        PlaceInBox(label, left, top, width, 26);
        StaticTexts[static_cast<std::size_t>(number)] = label;
    };
    caption(1, "Walls", 24, 8, 98);
    caption(2, "Beasts", 24, 136, 98);
    caption(3, "People", 24, 272, 98);
    caption(9, "Misc", 208, 272, 98);
    caption(4, "Start", 32, 384, 48);

    for (const PaletteEntry& entry : kPalette) {
        auto* image = new TImage(GroupBox2);
        image->setObjectName(QString::fromUtf8(
            FindItemKind(entry.Kind)->PaletteImage.data(),
            static_cast<qsizetype>(FindItemKind(entry.Kind)->PaletteImage.size())));
        image->Tag = entry.Kind;
        image->SetStretch(entry.Stretch);
        image->setCursor(Qt::PointingHandCursor);
        image->OnClick = [this](TControl* sender) { ImageItemClick(sender); };
        PlaceInBox(image, entry.Left, entry.Top, entry.Width, entry.Height);
        PaletteImages[entry.Kind] = image;
    }
    ImagePlayer = PaletteImages[ikPlayer];
    ImagePlayer->StretchOutEnabled = false;
    ImageWater = PaletteImages[ikWater];
}

void TPimoEditor::ColorBox1GetColors(TColorBox* Sender) {
    for (const WallColour& colour : WallColours())
        Sender->AddColor(
            QString::fromUtf8(colour.Text.data(), static_cast<qsizetype>(colour.Text.size())),
            QColor::fromRgb(colour.Rgb));
}

void TPimoEditor::BuildColourBox() {
    GroupBox3 = new QGroupBox(QStringLiteral("Color "), this);
    GroupBox3->setGeometry(1432, 720, 448, 168);

    const char* captions[] = {"First Row", "Second Row", "Third Row"};
    const int widths[] = {98, 106, 98};
    TColorBox** boxes[] = {&ColorBox1, &ColorBox2, &ColorBox3};
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(QString::fromUtf8(captions[row]), GroupBox3);
        PlaceInBox(label, 16, 8 + 40 * row, widths[row], 26);
        StaticTexts[static_cast<std::size_t>(5 + row)] = label;

        auto* box = new TColorBox(GroupBox3);
        box->setObjectName(QStringLiteral("ColorBox%1").arg(row + 1));
        PlaceInBox(box, 136, 8 + 40 * row, 246, 26);
        box->OnGetColors = [this](TColorBox* sender) { ColorBox1GetColors(sender); };
        box->Populate();
        box->OnChange = [this](TComboBox*) { ColorBoxChange(); };
        *boxes[row] = box;
    }
}

void TPimoEditor::BuildButtons() {
    auto button = [this](const char* text, int left, void (TPimoEditor::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setGeometry(left, 32, 114, 40);
        connect(b, &QPushButton::clicked, this,
                [this, handler] { RunGuarded([&] { (this->*handler)(); }); });
        return b;
    };
    BitBtnLoad = button("Load", 64, &TPimoEditor::BitBtnLoadClick);
    BitBtnSave = button("Save", 192, &TPimoEditor::BitBtnSaveClick);
    BitBtnNew = button("New", 448, &TPimoEditor::BitBtnNewClick);
    BitBtnShow = button("Show", 576, &TPimoEditor::BitBtnShowClick);

    FileNameEdit1 = new TFileNameEdit(this, 34);
    FileNameEdit1->setGeometry(728, 39, 608, 33);
    FileNameEdit1->SetText(QStringLiteral("DSK\\RIRIZE-L01"));

    BitBtnAsm = button("ASM-Export", 320, &TPimoEditor::BitBtnAsmClick);

    // The level map: a small button in the free space between the file name
    // and the box "Neighbours", and Ctrl+M.
    BitBtnMap = new QPushButton(tr("Map"), this);
    BitBtnMap->setObjectName(QStringLiteral("BitBtnMap"));
    BitBtnMap->setGeometry(1352, 32, 64, 40);
    BitBtnMap->setToolTip(tr("Level map (Ctrl+M)"));
    connect(BitBtnMap, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { ShowLevelMap(); }); });
    auto* mapShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), this);
    connect(mapShortcut, &QShortcut::activated, this,
            [this] { RunGuarded([this] { ShowLevelMap(); }); });
}

} // namespace pimo::ui
