#pragma once

// The one home of the window tests' helpers. Every test builds its own
// `WorkFolder folder; EditorUnderTest editor;` in its body (the working folder
// first, so the window goes before it); the window's destructor lets go of any
// button a failed test left held, so no test needs an init() or cleanup().
// The mouse acts on the real window so hit-testing is as a user's.

#include "../ReachableByOthers.h"
#include "DocumentAccess.h"
#include "controls/DialogService.h"
#include "controls/Mouse.h"
#include "uMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pimo::test {

// ---- Skips and permissions -------------------------------------------------------

// A case that cannot run here says why with PIMO_SKIP; the program then ends
// with kSkippedExitCode once every other case passed (PIMO_TEST_MAIN), which
// ctest shows as "Skipped", never as "Passed".
constexpr int kSkippedExitCode = 77;
inline int& SkippedCases() {
    static int skipped = 0;
    return skipped;
}
#define PIMO_SKIP(reason)                                                                          \
    do {                                                                                           \
        ++pimo::test::SkippedCases();                                                              \
        QSKIP(reason);                                                                             \
    } while (false)
#define PIMO_TEST_MAIN(TestObject)                                                                 \
    int main(int argc, char* argv[]) {                                                             \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        const int failures = QTest::qExec(&test, argc, argv);                                      \
        return failures == 0 && pimo::test::SkippedCases() > 0 ? pimo::test::kSkippedExitCode      \
                                                               : failures;                         \
    }

// The user and group that cases about permissions run as when the tests run
// as root, whom no permission stops.
constexpr int kUnprivilegedId = 65534;

// Runs the current test function with its current data row once more, in a
// new process of this test program as the unprivileged user, through
// util-linux's setpriv. The new process gets a scratch folder of its own that
// this user owns, as its temporary folder, home and runtime folder. Returns
// an empty string when the case passed there, else what it printed.
inline QString FailureAsUnprivilegedUser() {
    QTemporaryDir scratch;
    if (!scratch.isValid() ||
        ::chown(scratch.path().toLocal8Bit().constData(), kUnprivilegedId, kUnprivilegedId) != 0)
        return QStringLiteral("no scratch folder for the unprivileged user");
    const QString id = QString::number(kUnprivilegedId);
    QString testCase = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        testCase += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TMPDIR", "HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QString::fromLatin1(name), scratch.path());
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("setpriv"),
              {QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
               QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
               testCase});
    if (!run.waitForFinished(120000))
        return QStringLiteral("setpriv did not run: ") + run.errorString();
    const QString output = QString::fromLocal8Bit(run.readAll());
    const QString passed =
        QStringLiteral("::%1(%2)")
            .arg(QString::fromLatin1(QTest::currentTestFunction()),
                 QString::fromUtf8(QTest::currentDataTag() ? QTest::currentDataTag() : ""));
    bool ran = false;
    for (const QString& line : output.split(QLatin1Char('\n')))
        ran = ran || (line.startsWith(QStringLiteral("PASS   : ")) && line.endsWith(passed));
    const bool ok = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 && ran &&
                    output.contains(QStringLiteral(" 0 skipped"));
    return ok ? QString() : QStringLiteral("as user %1:\n%2").arg(id, output);
}

// At the start of a case about permissions: under root the case runs as the
// unprivileged user instead, and its result is this case's.
#define PIMO_RUN_UNPRIVILEGED_UNDER_ROOT()                                                         \
    do {                                                                                           \
        if (::geteuid() == 0) {                                                                    \
            const std::string closed = pimo::test::WhyOthersCannotRun(                             \
                QCoreApplication::applicationFilePath().toStdString());                            \
            if (!closed.empty())                                                                   \
                PIMO_SKIP(qPrintable(QStringLiteral("not run as an unprivileged user: ") +         \
                                     QString::fromStdString(closed)));                             \
            const QString failure = pimo::test::FailureAsUnprivilegedUser();                       \
            QVERIFY2(failure.isEmpty(), qPrintable(failure));                                      \
            return;                                                                                \
        }                                                                                          \
    } while (false)

// A level file's bytes: each line ended by CR LF.
inline QByteArray FileOf(const QByteArrayList& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Answers the editor's questions from a queue (No when it is empty) and
// records every message and error box.
class ScriptedDialogs : public ui::DialogService {
  public:
    std::deque<ui::TModalResult> Answers;
    QStringList Questions;
    QStringList Messages;
    QStringList Errors;
    bool GoOnAfterError = true;
    QString BrowseResult;
    QString BrowseSaveResult;
    // Where each file dialog was asked to start, in turn.
    QStringList BrowseStarts;

    ui::TModalResult MessageDlg(const QString& caption, const QString& message,
                                ui::TMsgDlgType) override {
        Questions << caption + QStringLiteral(": ") + message;
        if (Answers.empty())
            return ui::mrNo;
        const ui::TModalResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowMessage(const QString& message) override { Messages << message; }
    bool ShowError(const QString& message) override {
        Errors << message;
        return GoOnAfterError;
    }
    QString BrowseFile(QWidget*, const QString& current) override {
        BrowseStarts << current;
        return BrowseResult;
    }
    QString BrowseSaveFile(QWidget*, const QString& current) override {
        BrowseStarts << current;
        return BrowseSaveResult;
    }
    // Screen numbers to answer with, in turn (0, cancelled, when none is left).
    std::deque<int> ScreenNumbers;
    int AskScreenNumber(const QString& caption, const QString& label, int) override {
        Questions << caption + QStringLiteral(": ") + label;
        if (ScreenNumbers.empty())
            return 0;
        const int screen = ScreenNumbers.front();
        ScreenNumbers.pop_front();
        return screen;
    }

    // Questions with buttons of their own: each recorded as "message [A*|B|C]"
    // (* the default button), answered by the button named first in Choices,
    // or by the escape button when Choices is empty.
    QStringList Choices;
    int Choose(const QString&, const QString& message, const QStringList& buttons,
               int defaultButton, int escapeButton) override {
        QStringList shown;
        for (int k = 0; k < buttons.size(); ++k)
            shown << buttons[k] + (k == defaultButton ? QStringLiteral("*") : QString());
        Questions << message + QStringLiteral(" [") + shown.join(QLatin1Char('|')) +
                         QStringLiteral("]");
        if (Choices.isEmpty())
            return escapeButton;
        const int chosen = static_cast<int>(buttons.indexOf(Choices.takeFirst()));
        return chosen >= 0 ? chosen : escapeButton;
    }
    // The details of such questions, in turn (empty for a question without).
    QStringList Details;
    int ChooseWithDetails(const QString& caption, const QString& message, const QString& details,
                          const QStringList& buttons, int defaultButton,
                          int escapeButton) override {
        const qsizetype before = Questions.size();
        const int chosen = Choose(caption, message, buttons, defaultButton, escapeButton);
        if (Questions.size() > before)
            Details << details;
        return chosen;
    }
};

// A temporary working folder holding a link to the repository's "Pic" folder;
// the editor reads its pictures and writes its files relative to it.
class WorkFolder {
  public:
    explicit WorkFolder(bool withPictures = true) : previous_(QDir::currentPath()) {
        if (withPictures)
            QFile::link(QStringLiteral(PIMO_SOURCE_DIR "/Pic"),
                        dir_.filePath(QStringLiteral("Pic")));
        QDir::setCurrent(dir_.path());
    }
    ~WorkFolder() { QDir::setCurrent(previous_); }
    QString Path(const QString& relative = {}) const { return dir_.filePath(relative); }
    void MakeFolder(const QString& relative) const { QDir(dir_.path()).mkpath(relative); }

    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

  private:
    QTemporaryDir dir_;
    QString previous_;
};

// Sets a level up through the document, as one step the window shows: these
// screens' strings, and the screen being edited loaded from `edited` (else
// it stays as it is shown).
inline void PutScreens(ui::TPimoEditor& f, std::vector<std::pair<int, std::string>> strings,
                       std::optional<std::string> edited = std::nullopt) {
    ScreenReplacement replacement;
    replacement.Strings = std::move(strings);
    bool current = false;
    for (const auto& [screen, text] : replacement.Strings)
        current = current || screen == f.CurrentScreen;
    if (edited)
        replacement.EditedFrom = std::move(edited);
    else if (current)
        replacement.EditedFrom = f.EncodeScreen();
    ui::DocumentAccess::Of(f).Replace(replacement, "Screens set up.");
}

// What the window shows of the level, control by control: each slot's
// control (its kind, place and wall colour), the selectors, the water bar, the
// neighbour previews, the tab and the screen number. Left out: the selection's
// frames, the status line, and a wall's height (a released wall is lower).
struct WindowPicture {
    struct Piece {
        bool Wall = false;
        QRect Place; // a wall's height left out
        QColor Brush;
        bool operator==(const Piece&) const = default;
    };
    std::vector<std::pair<int, Piece>> Pieces; // by slot
    std::vector<int> Selectors;                // neighbours Up, Right, Down, Left; colours 1..3
    bool Water = false;
    std::vector<std::pair<QRect, QColor>> Previews; // in panel order
    int Tab = 0;
    QString Screen;
    bool PlayerPalette = false;
    bool operator==(const WindowPicture&) const = default;
};

inline WindowPicture PictureOf(const ui::TPimoEditor& f) {
    WindowPicture picture;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const ui::TControl* control = f.SlotControls[static_cast<std::size_t>(slot)];
        if (control == nullptr)
            continue;
        WindowPicture::Piece piece;
        piece.Place = control->geometry();
        if (const auto* wall = qobject_cast<const ui::TShape*>(control)) {
            piece.Wall = true;
            piece.Place.setHeight(0);
            piece.Brush = wall->BrushColor();
        }
        picture.Pieces.emplace_back(slot, piece);
    }
    picture.Selectors = {f.cbNeigbourUp->ItemIndex(),   f.cbNeigbourRight->ItemIndex(),
                         f.cbNeigbourDown->ItemIndex(), f.cbNeigbourLeft->ItemIndex(),
                         f.ColorBox1->ItemIndex(),      f.ColorBox2->ItemIndex(),
                         f.ColorBox3->ItemIndex()};
    picture.Water = f.ImageWaterBar->Visible();
    for (const ui::TShape* preview : f.PreviewShapes)
        if (preview != nullptr)
            picture.Previews.emplace_back(preview->geometry(), preview->BrushColor());
    std::sort(picture.Previews.begin(), picture.Previews.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.top(), a.first.left()) < std::pair(b.first.top(), b.first.left());
    });
    picture.Tab = f.TabScreen->TabIndex();
    picture.Screen = f.EdCurr->text();
    picture.PlayerPalette = f.ImagePlayer->isEnabled();
    return picture;
}

// Where two pictures of the window differ, in words; empty when they do not.
inline QString PictureDifference(const WindowPicture& a, const WindowPicture& b) {
    QStringList found;
    if (a.Pieces != b.Pieces) {
        std::map<int, WindowPicture::Piece> left(a.Pieces.begin(), a.Pieces.end());
        std::map<int, WindowPicture::Piece> right(b.Pieces.begin(), b.Pieces.end());
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
            if (left.count(slot) != right.count(slot) ||
                (left.count(slot) == 1 && !(left[slot] == right[slot])))
                found << QStringLiteral("slot %1").arg(slot);
    }
    if (a.Selectors != b.Selectors)
        found << QStringLiteral("selectors");
    if (a.Water != b.Water)
        found << QStringLiteral("water bar");
    if (a.Previews != b.Previews)
        found << QStringLiteral("previews");
    if (a.Tab != b.Tab || a.Screen != b.Screen)
        found << QStringLiteral("tab");
    if (a.PlayerPalette != b.PlayerPalette)
        found << QStringLiteral("player palette");
    return found.join(QStringLiteral(", "));
}

// A settings folder of this test program's own, so no test reads or writes
// the user's settings (the recent files); removed when the program ends.
inline QString ScratchSettingsFolder() {
    static QTemporaryDir folder;
    return folder.path();
}

// The window as the program shows it, with the test's dialog service. Its
// settings live in `settingsFolder`, by default the program's scratch folder.
class EditorUnderTest {
  public:
    explicit EditorUnderTest(const QString& settingsFolder = ScratchSettingsFolder()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
        ui::SetDialogs(&Dialogs);
        Form = std::make_unique<ui::TPimoEditor>();
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the editor window was not shown");
        Form->FormActivate();
    }
    ~EditorUnderTest() {
        LetGo();
        Form.reset();
        ui::SetDialogs(nullptr);
        ui::Mouse.IsDragging = false;
    }

    EditorUnderTest(const EditorUnderTest&) = delete;
    EditorUnderTest& operator=(const EditorUnderTest&) = delete;

    // Panel coordinates to the window's, where QTest delivers the events.
    QPoint OnWindow(QPoint panelPoint) const { return Form->Panel1->mapTo(Form.get(), panelPoint); }
    QWindow* Window() const { return Form->windowHandle(); }

    // Presses a button at a panel point and holds it until Release.
    void Press(QPoint panelPoint, Qt::MouseButton button = Qt::LeftButton) {
        held_.setFlag(button);
        QTest::mousePress(Window(), button, Qt::NoModifier, OnWindow(panelPoint));
    }
    // Moves the pointer to a panel point; the move carries the held buttons.
    void MoveTo(QPoint panelPoint) { QTest::mouseMove(Window(), OnWindow(panelPoint)); }
    // Lets go of a held button at a panel point.
    void Release(QPoint panelPoint, Qt::MouseButton button = Qt::LeftButton) {
        held_.setFlag(button, false);
        QTest::mouseRelease(Window(), button, Qt::NoModifier, OnWindow(panelPoint));
    }
    // Press at `from`, move in a few steps to `to`, release there.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        Press(from, button);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * i / steps);
        Release(to, button);
        FlushDeletes();
    }
    // Clicks a control anywhere on the window (palette picture, tab, button).
    void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = {}) {
        const QPoint local = at.isNull() ? widget->rect().center() : at;
        QTest::mouseClick(Window(), button, Qt::NoModifier, widget->mapTo(Form.get(), local));
        FlushDeletes();
    }
    // Presses keys on the window as a user does, to the widget with the
    // focus; the window is made active first, as its shortcuts need.
    void Keys(const QKeySequence& keys) {
        Form->activateWindow();
        if (!QTest::qWaitForWindowActive(Form.get()))
            qWarning("the editor window did not become active");
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Form.get();
        QTest::keySequence(target, keys);
        FlushDeletes();
    }
    static void FlushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Clicks the palette picture of a kind; returns the slot it filled, 0 when none.
    int ClickPalette(int kind) {
        const int before = Form->ItemSlots.OccupiedCount();
        const int slot = Form->ItemSlots.FirstFreeSlot();
        Click(Form->PaletteImages.at(kind));
        return Form->ItemSlots.OccupiedCount() > before ? slot : 0;
    }

    // Clicks the tab of a screen (1..20) on the tab bar.
    void ClickTab(int screen) {
        QTabBar* bar = Form->TabScreen->TabBar();
        Click(bar, Qt::LeftButton, bar->tabRect(screen - 1).center());
    }

    // Opens a selector's list with a left click, as a user does; returns the
    // shown list, or nullptr when it did not open.
    QAbstractItemView* OpenList(ui::TComboBox* box) {
        Click(box);
        QAbstractItemView* view = box->view();
        if (!QTest::qWaitFor([view] { return view->isVisible(); }))
            return nullptr;
        return view;
    }

    // Opens a neighbour list with a left click and picks an entry with the
    // mouse, as a user does.
    void PickFromList(ui::TComboBox* box, int index) {
        QAbstractItemView* view = OpenList(box);
        QVERIFY(view != nullptr);
        const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
        QTest::mouseMove(view->viewport(), at);
        // The list ignores a release that comes within a double-click
        // interval of its opening, near the opening click: the click is
        // repeated until the list takes it, then the list is closed.
        QTRY_VERIFY([&] {
            if (view->isVisible())
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return !view->isVisible();
        }());
    }

    // The control of a slot on the panel.
    ui::TControl* ControlOf(int slot) const {
        return Form->SlotControls.at(static_cast<std::size_t>(slot));
    }

    // Widgets on the panel that nothing owns any more: not a template, not
    // the water bar, not a preview, and held by no slot.
    int OrphansOnPanel() const {
        const ui::TPimoEditor& f = *Form;
        int orphans = 0;
        for (ui::TControl* c : f.Panel1->findChildren<ui::TControl*>(Qt::FindDirectChildrenOnly)) {
            if (c == f.ShapeWall || c == f.ImageDyn || c == f.ImageWaterBar)
                continue;
            if (std::find(f.PreviewShapes.begin(), f.PreviewShapes.end(), c) !=
                f.PreviewShapes.end())
                continue;
            if (std::find(f.SlotControls.begin(), f.SlotControls.end(), c) != f.SlotControls.end())
                continue;
            ++orphans;
        }
        return orphans;
    }

    QString Status() const { return Form->StatusBar1->PanelText(1); }

    ScriptedDialogs Dialogs;
    std::unique_ptr<ui::TPimoEditor> Form;

  private:
    // Closes an open list and releases every button still held, so a test
    // that failed half way through a drag leaves no pressed button behind.
    void LetGo() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held_.testFlag(button))
                Release(QPoint(5, 5), button);
        FlushDeletes();
    }

    Qt::MouseButtons held_;
};

// Clicks Load and answers its question ("Load file") with `answer`.
inline void ClickLoad(EditorUnderTest& e, ui::TModalResult answer = ui::mrYes) {
    e.Dialogs.Answers.push_back(answer);
    e.Click(e.Form->BitBtnLoad);
}

// Records the status line right after a control's end-drag and mouse-up
// handlers, so the messages of one release can be read in their order.
class StatusTrail {
  public:
    StatusTrail(EditorUnderTest& editor, ui::TControl* control) {
        if (auto endDrag = control->OnEndDrag)
            control->OnEndDrag = [this, &editor, endDrag](ui::TControl* sender) {
                endDrag(sender);
                Seen << QStringLiteral("end-drag: ") + editor.Status();
            };
        auto mouseUp = control->OnMouseUp;
        control->OnMouseUp = [this, &editor, mouseUp](ui::TControl* sender, ui::TMouseButton button,
                                                      int x, int y) {
            mouseUp(sender, button, x, y);
            Seen << QStringLiteral("mouse-up: ") + editor.Status();
        };
    }
    QStringList Seen;
};

// The exact string of an empty screen with the start-up colours, followed by
// its item part.
inline std::string EmptyScreen(const char* neighbours, const char* items = "") {
    return std::string(neighbours) + "c0Wk0Wd0W" + items;
}

// Runs the event loop until it has run out of events and waited, as it does
// between a user's actions (QTest::qWait never lets it wait).
inline void SettleEventLoop(int milliseconds = 30) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop as SettleEventLoop does, in short turns, until the
// condition holds; false when it still does not after the timeout. For what
// the window does when the loop goes idle, such as the level map's refresh.
inline bool SettleUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(timeoutMilliseconds))
            return false;
        SettleEventLoop(5);
    }
    return true;
}

// The pixels of an image that have exactly this colour.
inline int CountPixelsOfColour(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == colour;
    return count;
}

// What the screen panel shows, as an opaque image.
inline QImage GrabPanel(const ui::TPimoEditor& form) {
    return form.Panel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels in which two images differ; -1 when their sizes differ.
inline int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace pimo::test
