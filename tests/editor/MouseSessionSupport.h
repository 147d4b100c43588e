#pragma once

// Pieces shared by the tests that edit screens with the mouse: a fresh window
// per test whose held buttons are let go afterwards, clicks on the palette,
// the tab bar and the neighbour lists, a trail of the status line around one
// release, and a count of widgets left behind on the screen panel.

#include "EditorTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QTabBar>

#include <memory>

namespace pimo::test {

// One window with its working folder. Let go of every button QTest still
// holds before the window goes, so a test that failed half way through a
// drag does not leave the next one with a pressed button.
class MouseSession {
  public:
    MouseSession()
        : Folder(std::make_unique<WorkFolder>()), Editor(std::make_unique<EditorUnderTest>()) {}
    ~MouseSession() { LetGo(); }

    void LetGo() {
        if (!Editor)
            return;
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (QTestPrivate::qtestMouseButtons.testFlag(button))
                QTest::mouseRelease(Editor->Window(), button, Qt::NoModifier, QPoint(5, 5));
        EditorUnderTest::FlushDeletes();
        Editor.reset();
        Folder.reset();
    }

    ui::TPimoEditor& Form() const { return *Editor->Form; }

    // Clicks the palette picture of a kind; returns the slot the click
    // filled, or 0 when it filled none.
    int ClickPalette(int kind) {
        const int before = Form().ItemSlots.OccupiedCount();
        const int slot = Form().ItemSlots.FirstFreeSlot();
        Editor->Click(Form().PaletteImages.at(kind));
        return Form().ItemSlots.OccupiedCount() > before ? slot : 0;
    }

    // Clicks the tab of a screen (1..20) on the tab bar.
    void ClickTab(int screen) {
        QTabBar* bar = Form().TabScreen->TabBar();
        Editor->Click(bar, Qt::LeftButton, bar->tabRect(screen - 1).center());
    }

    // Opens a neighbour list with a left click and picks an entry with the
    // mouse, as a user does.
    void PickFromList(ui::TComboBox* box, int index) {
        Editor->Click(box);
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        // The list ignores a release that comes right after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(!view->isVisible());
    }

    // The control of a slot on the panel.
    ui::TControl* ControlOf(int slot) const {
        return Form().SlotControls.at(static_cast<std::size_t>(slot));
    }

    // Widgets on the panel that nothing owns any more: not a template, not
    // the water bar, not a preview, and held by no slot.
    int OrphansOnPanel() const {
        const ui::TPimoEditor& f = Form();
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

    std::unique_ptr<WorkFolder> Folder;
    std::unique_ptr<EditorUnderTest> Editor;
};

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

} // namespace pimo::test
