// Where the keyboard goes on a real desktop (X server, window manager, real
// input through xdotool): a press anywhere but the file-name field takes the
// focus from the field, so the window's keys act on the level; the level map
// opens without taking the focus, and the window's keys work from it too.
// Run by scripts/run-on-desktop.sh.
#include "EditorTestSupport.h"
#include "Xdotool.h"

#include "map/LevelMapView.h"

#include "level/ItemKind.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace pimo;
using namespace pimo::test;

namespace {

// Real input at a point of a widget: the pointer moves there and clicks.
bool ClickAt(const QWidget* widget, QPoint local = {}) {
    const QPoint at = widget->mapToGlobal(local.isNull() ? widget->rect().center() : local);
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("click"),
                    QStringLiteral("1")});
}

bool Key(const QString& keys) {
    return Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

bool FieldHasFocus(const ui::TPimoEditor& f) {
    return f.FileNameEdit1->isAncestorOf(QApplication::focusWidget());
}

// The window as the program shows it, active, with the test's dialog service.
class ActiveEditor {
  public:
    ActiveEditor() {
        ui::SetDialogs(&Dialogs);
        Form = std::make_unique<ui::TPimoEditor>();
        Form->show();
        if (!QTest::qWaitForWindowActive(Form.get(), 10000))
            qFatal("the window manager did not activate the editor window");
    }
    ~ActiveEditor() {
        Form.reset();
        ui::SetDialogs(nullptr);
        ui::Mouse.IsDragging = false;
    }
    ActiveEditor(const ActiveEditor&) = delete;
    ActiveEditor& operator=(const ActiveEditor&) = delete;

    // Types a file name into the field as a user does.
    bool TypeName(const QString& name) {
        QLineEdit* edit = Form->FileNameEdit1->Edit();
        if (!ClickAt(edit) || !QTest::qWaitFor([&] { return FieldHasFocus(*Form); }))
            return false;
        edit->selectAll();
        return Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
                        name}) &&
               QTest::qWaitFor([&] { return Form->FileNameEdit1->Text() == name; });
    }

    QString Status() const { return Form->StatusBar1->PanelText(1); }

    ScriptedDialogs Dialogs;
    std::unique_ptr<ui::TPimoEditor> Form;
};

} // namespace

class FocusAndMapKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY2(Xdotool({QStringLiteral("get_num_desktops")}),
                 "no window manager on this display");
    }

    // After typing a name, a press elsewhere takes the focus from the field,
    // and Ctrl+Z undoes the last change of the level, not the typing.
    void aPressElsewhereTakesTheFocusFromTheField_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("the screen panel") << "panel";
        QTest::newRow("an item on the panel") << "item";
        QTest::newRow("a palette picture") << "palette";
        QTest::newRow("a tab") << "tab";
        QTest::newRow("the button Show") << "button";
        QTest::newRow("a neighbour selector's label box") << "box";
    }
    void aPressElsewhereTakesTheFocusFromTheField() {
        QFETCH(QString, where);
        WorkFolder folder;
        ActiveEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        f.ImageItemClick(f.PaletteImages.at(ikSpider)); // a change to undo
        QCOMPARE(f.ItemSlots[1].Kind, int(ikSpider));
        QVERIFY(editor.TypeName(QStringLiteral("typed.lvl")));
        QVERIFY(FieldHasFocus(f));

        if (where == QStringLiteral("panel"))
            QVERIFY(ClickAt(f.Panel1, QPoint(100, 600)));
        else if (where == QStringLiteral("item"))
            QVERIFY(ClickAt(f.SlotControls[1]));
        else if (where == QStringLiteral("palette"))
            QVERIFY(ClickAt(f.PaletteImages.at(ikBat)));
        else if (where == QStringLiteral("tab"))
            QVERIFY(ClickAt(f.TabScreen->TabBar(), f.TabScreen->TabBar()->tabRect(0).center()));
        else if (where == QStringLiteral("button"))
            QVERIFY(ClickAt(f.BitBtnShow));
        else
            QVERIFY(ClickAt(f.GroupBox1, QPoint(10, 60)));
        QTRY_VERIFY(!FieldHasFocus(f));

        const bool batPlaced = where == QStringLiteral("palette");
        QTRY_COMPARE(f.ItemSlots[2].Kind, batPlaced ? int(ikBat) : 0);
        QVERIFY(Key(QStringLiteral("ctrl+z")));
        QTRY_VERIFY(editor.Status().startsWith(QStringLiteral("Undone: ")));
        QCOMPARE(f.FileNameEdit1->Text(), QStringLiteral("typed.lvl"));
        QCOMPARE(f.ItemSlots[batPlaced ? 2 : 1].Kind, 0);
    }

    // In the field, Ctrl+Z is still the field's own.
    void whileTypingCtrlZEditsTheField() {
        WorkFolder folder;
        ActiveEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        f.ImageItemClick(f.PaletteImages.at(ikSpider));
        QVERIFY(editor.TypeName(QStringLiteral("typed.lvl")));
        QVERIFY(Key(QStringLiteral("ctrl+z")));
        QTRY_VERIFY(f.FileNameEdit1->Text() != QStringLiteral("typed.lvl"));
        QCOMPARE(f.ItemSlots[1].Kind, int(ikSpider));
    }

    // Ctrl+M opens the map; the editor stays active; the editor's keys work
    // with the map active too.
    void theWindowsKeysWorkFromTheLevelMap() {
        WorkFolder folder;
        ActiveEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        f.ImageItemClick(f.PaletteImages.at(ikSpider));
        f.cbNeigbourRight->SetItemIndex(3);
        f.cbNeigbourSidePick(f.cbNeigbourRight);
        QVERIFY(Key(QStringLiteral("ctrl+m")));
        QTRY_VERIFY(f.LevelMap() != nullptr && f.LevelMap()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(f.LevelMap()));
        QTest::qWait(100); // a window manager that activates does so by now
        QVERIFY(f.isActiveWindow());
        QVERIFY(!f.LevelMap()->isActiveWindow());
        QVERIFY(!f.LevelMap()->frameGeometry().intersects(f.frameGeometry()));

        QVERIFY(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                         QString::number(f.LevelMap()->winId())}));
        QTRY_VERIFY_WITH_TIMEOUT(f.LevelMap()->isActiveWindow(), 10000);

        QVERIFY(Key(QStringLiteral("ctrl+Next")));
        QTRY_COMPARE(f.CurrentScreen, 2);
        QVERIFY(Key(QStringLiteral("ctrl+Prior")));
        QTRY_COMPARE(f.CurrentScreen, 1);
        QVERIFY(Key(QStringLiteral("alt+Right")));
        QTRY_COMPARE(f.CurrentScreen, 3);
        QVERIFY(Key(QStringLiteral("ctrl+z")));
        QTRY_VERIFY(editor.Status().startsWith(QStringLiteral("Undone: ")));
        // The next problem of the level (screen 1 has no player start).
        QVERIFY(Key(QStringLiteral("F8")));
        QTRY_VERIFY(editor.Status().startsWith(QStringLiteral("Screen 1: ")));
        f.FileNameEdit1->SetText(QStringLiteral("from-map.lvl"));
        QVERIFY(Key(QStringLiteral("ctrl+s")));
        QTRY_COMPARE(editor.Status(), QStringLiteral("File from-map.lvl saved."));
        QVERIFY(QFile::exists(folder.Path(QStringLiteral("from-map.lvl"))));
        QVERIFY(f.LevelMap()->isActiveWindow());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FocusAndMapKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FocusAndMapKeysTest.moc"
