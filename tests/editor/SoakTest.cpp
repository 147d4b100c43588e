// Thousands of seeded random user actions on the real window, checking after
// each one that no edit is lost or corrupted. Reproduce a failure with the
// seed it prints: PIMO_SOAK_SEED=<seed> PIMO_SOAK_ACTIONS=<n> SoakTest
#include "EditorTestSupport.h"

#include "level/ItemKind.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenStateLoader.h"
#include "levelfile/LevelFile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <random>
#include <set>

using namespace pimo;
using namespace pimo::test;

namespace {

int EnvInt(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// What a screen string says, less the wall cells: the parts that must survive
// a load and an encode whatever the walls.
struct ScreenFacts {
    std::array<int, 4> Neighbours;
    std::array<int, 3> Colours;
    bool Water;
    std::vector<std::array<int, 3>> Items;
    bool operator==(const ScreenFacts&) const = default;
};

ScreenFacts FactsOf(const std::string& text) {
    ScreenState screen;
    LoadScreenInto(screen, text);
    ScreenFacts facts{screen.Neighbours, screen.Colours, screen.Water, {}};
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = screen.Slots[slot];
        if (s.Kind != 0 && s.Kind != ikWall)
            facts.Items.push_back({s.Kind, s.Col, s.Row});
    }
    return facts;
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT
  private slots:
    void randomActionsKeepTheLevelIntact() {
        const int seed = EnvInt("PIMO_SOAK_SEED", 20261215);
        const int actions = EnvInt("PIMO_SOAK_ACTIONS", 5000);
        qInfo("soak: seed %d, %d actions", seed, actions);
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
        auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };

        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(QStringLiteral("DSK\\SOAK"));
        std::vector<ui::TImage*> palette;
        for (auto& [kind, image] : f.PaletteImages)
            palette.push_back(image);
        std::vector<ui::TComboBox*> neighbours{f.cbNeigbourUp, f.cbNeigbourRight, f.cbNeigbourDown,
                                               f.cbNeigbourLeft};
        std::vector<ui::TColorBox*> colours{f.ColorBox1, f.ColorBox2, f.ColorBox3};
        auto randomAnswer = [&] { return pick(0, 3) == 0 ? ui::mrNo : ui::mrYes; };
        const QRect visible(0, 0, 1280, 720);

        auto occupiedControl = [&](bool wallsOnly) -> ui::TControl* {
            std::vector<ui::TControl*> candidates;
            for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
                ui::TControl* control = f.SlotControls[static_cast<std::size_t>(slot)];
                if (f.ItemSlots[slot].Kind == 0 || control == nullptr)
                    continue;
                if (wallsOnly && f.ItemSlots[slot].Kind != ikWall)
                    continue;
                if (control->geometry().intersects(visible))
                    candidates.push_back(control);
            }
            if (candidates.empty())
                return nullptr;
            return candidates[static_cast<std::size_t>(
                pick(0, static_cast<int>(candidates.size()) - 1))];
        };
        auto pointIn = [&](ui::TControl* control) {
            const QRect r = control->geometry().intersected(visible);
            return QPoint(pick(r.left(), r.right()), pick(r.top(), r.bottom()));
        };
        // Anywhere on the window, panel coordinates: also off the panel.
        auto anywhere = [&] { return QPoint(pick(-50, 1500), pick(-120, 900)); };

        QString last;
        for (int step = 1; step <= actions; ++step) {
            const int action = pick(0, 99);
            if (action < 25) {
                last = QStringLiteral("palette click");
                editor.Click(palette[static_cast<std::size_t>(
                    pick(0, static_cast<int>(palette.size()) - 1))]);
            } else if (action < 50) {
                last = QStringLiteral("left drag");
                if (ui::TControl* control = occupiedControl(false))
                    editor.Drag(pointIn(control), anywhere());
            } else if (action < 57) {
                last = QStringLiteral("right-button widening");
                if (ui::TControl* wall = occupiedControl(true)) {
                    const QPoint from = pointIn(wall);
                    editor.Drag(from, QPoint(pick(-100, 1400), from.y()), Qt::RightButton);
                }
            } else if (action < 67) {
                last = QStringLiteral("tab click");
                editor.ClickTab(pick(1, 20));
            } else if (action < 73) {
                last = QStringLiteral("neighbour pick");
                neighbours[static_cast<std::size_t>(pick(0, 3))]->UserSelect(pick(0, 20));
            } else if (action < 77) {
                last = QStringLiteral("neighbour jump");
                editor.Click(neighbours[static_cast<std::size_t>(pick(0, 3))], Qt::RightButton);
            } else if (action < 82) {
                last = QStringLiteral("colour pick");
                colours[static_cast<std::size_t>(pick(0, 2))]->UserSelect(pick(0, 14));
            } else if (action < 86) {
                last = QStringLiteral("water toggle");
                editor.Click(f.ImageWater);
            } else if (action < 88) {
                last = QStringLiteral("AutoReturn toggle");
                f.cbAutoReturn->setChecked(!f.cbAutoReturn->isChecked());
            } else if (action < 89) {
                last = QStringLiteral("New");
                editor.Dialogs.Answers.push_back(randomAnswer());
                editor.Click(f.BitBtnNew);
            } else if (action < 93) {
                last = QStringLiteral("Save");
                editor.Click(f.BitBtnSave);
                const LevelFileContent saved = ReadLevelFile("DSK\\SOAK");
                QVERIFY2(saved.Screens == f.Screens,
                         "a saved level loads back to the same strings");
            } else if (action < 96) {
                last = QStringLiteral("Load");
                const ScreenStrings before = f.Screens;
                editor.Dialogs.Answers.push_back(randomAnswer());
                const bool yes = editor.Dialogs.Answers.back() == ui::mrYes;
                const bool exists = QFile::exists(folder.Path(QStringLiteral("DSK/SOAK")));
                editor.Click(f.BitBtnLoad);
                if (yes && exists) {
                    QCOMPARE(f.CurrentScreen, 1);
                    QVERIFY2(f.Screens == ReadLevelFile("DSK\\SOAK").Screens,
                             "the level is the file's");
                } else {
                    QVERIFY2(f.Screens == before, "a refused load changes nothing");
                }
            } else if (action < 98) {
                last = QStringLiteral("ASM-Export");
                editor.Click(f.BitBtnAsm);
                QVERIFY(QFile::exists(folder.Path(QStringLiteral("DSK/SOAK.asm"))));
            } else {
                last = QStringLiteral("Show");
                editor.Click(f.BitBtnShow);
            }
            editor.FlushDeletes();
            QVERIFY2(editor.Dialogs.Errors.isEmpty(),
                     qPrintable(QStringLiteral("step %1 (%2): %3")
                                    .arg(step)
                                    .arg(last, editor.Dialogs.Errors.join('\n'))));
            CheckInvariants(f, step, last);
            if (QTest::currentTestFailed())
                return;
        }
        int used = 0;
        for (int k = 1; k <= ScreenStrings::kScreenCount; ++k)
            used += f.Screens[k] != kEmptyScreen ? 1 : 0;
        qInfo("soak: ends on screen %d with %d slots taken, %d screens in use; status \"%s\"",
              f.CurrentScreen, f.ItemSlots.OccupiedCount(), used, qPrintable(editor.Status()));
    }

  private:
    void CheckInvariants(ui::TPimoEditor& f, int step, const QString& action) {
        const QByteArray where = QStringLiteral("step %1 (%2)").arg(step).arg(action).toUtf8();
        QVERIFY2(f.CurrentScreen == f.TabScreen->TabIndex() + 1, where);
        QVERIFY2(f.EdCurr->text() == QString::number(f.CurrentScreen), where);

        // Every occupied slot holds a live control that carries its own number.
        std::set<QObject*> known{f.ShapeWall, f.ImageDyn, f.ImageWaterBar};
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
            ui::TControl* control = f.SlotControls[static_cast<std::size_t>(slot)];
            if (f.ItemSlots[slot].Kind != 0) {
                QVERIFY2(control != nullptr, where + " slot " + QByteArray::number(slot));
                QVERIFY2(control->parent() == f.Panel1, where);
                QVERIFY2(control->Tag == slot, where);
                QVERIFY2((f.ItemSlots[slot].Kind == ikWall) ==
                             (qobject_cast<ui::TShape*>(control) != nullptr),
                         where);
            }
            if (control != nullptr)
                known.insert(control);
        }
        for (ui::TShape* preview : f.PreviewShapes)
            if (preview != nullptr)
                known.insert(preview);
        // No control on the panel belongs to nothing.
        for (QObject* child : f.Panel1->children())
            if (qobject_cast<ui::TControl*>(child) != nullptr)
                QVERIFY2(known.count(child) == 1, where + " orphan control on the panel");

        // Encoding, loading and encoding again keeps everything but the one
        // wall cell at column 32 that the format cannot hold alone.
        const std::string encoded = f.EncodeScreen();
        const std::string again = NormalizeScreen(encoded);
        QVERIFY2(NormalizeScreen(again) == again, where + " " + QByteArray::fromStdString(encoded));
        QVERIFY2(FactsOf(encoded) == FactsOf(again),
                 where + " " + QByteArray::fromStdString(encoded));
        QVERIFY2(f.EncodeScreen() == encoded, where + " encoding changed the screen");
    }
};

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
