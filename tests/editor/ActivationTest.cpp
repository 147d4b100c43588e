// The window's activation on a real desktop (X server and window manager):
// each colour box that lost its selection gets its default whenever the
// window becomes active again, after a dialog box and after the user was in
// another application, and not before. Run by scripts/run-on-desktop.sh.
#include "EditorTestSupport.h"
#include "OtherApplication.h"
#include "Xdotool.h"
#include "map/LevelMapView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

using namespace pimo;
using namespace pimo::test;

namespace {

// A screen whose first and third wall rows have lost their colour ("`").
const char* const kLostColours = "0000`0Wk0W`0W";

// Presses a button of the next modal message box that opens.
void AnswerNextBox(QMessageBox::StandardButton button) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isActiveWindow())
            return;
        if (QAbstractButton* b = box->button(button))
            b->click();
        poll->deleteLater();
    });
    poll->start(10);
}

QString SelectionsOf(const ui::TPimoEditor& f) {
    return QStringLiteral("%1 %2 %3")
        .arg(f.ColorBox1->ItemIndex())
        .arg(f.ColorBox2->ItemIndex())
        .arg(f.ColorBox3->ItemIndex());
}

// The window as the program shows it, with real dialog boxes: nothing calls
// FormActivate but the window's own activation.
class ActiveEditor {
  public:
    ActiveEditor() : Form(std::make_unique<ui::TPimoEditor>()) {
        Form->show();
        if (!QTest::qWaitForWindowActive(Form.get(), 10000))
            qFatal("the window manager did not activate the editor window");
    }
    ~ActiveEditor() { ui::SetDialogs(nullptr); }

    // Loads the screen with lost colours while the window stays active: the
    // test answers the Load question itself, so no dialog box opens.
    bool LoseColours(const WorkFolder& folder) {
        if (!WriteFile(folder.Path(QStringLiteral("LOST")), FileOf({kLostColours})))
            return false;
        Form->FileNameEdit1->SetText(QStringLiteral("LOST"));
        ScriptedDialogs scripted;
        scripted.Answers = {ui::mrYes};
        ui::SetDialogs(&scripted);
        Form->BitBtnLoad->click();
        ui::SetDialogs(nullptr);
        return SelectionsOf(*Form) == QStringLiteral("-1 10 -1") && Form->isActiveWindow();
    }

    std::unique_ptr<ui::TPimoEditor> Form;
};

} // namespace

class ActivationTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // A window manager announces its desktops on the root window.
        QVERIFY2(Xdotool({QStringLiteral("get_num_desktops")}),
                 "no window manager on this display");
    }

    void firstActivationGivesTheDefaults() {
        WorkFolder folder;
        ActiveEditor editor;
        QCOMPARE(SelectionsOf(*editor.Form), QStringLiteral("2 10 3"));
    }

    void closingDialogBoxGivesLostColoursTheirDefault_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("message box of Show") << "Show";
        QTest::newRow("question of New, answered No") << "New";
    }
    void closingDialogBoxGivesLostColoursTheirDefault() {
        QFETCH(QString, dialog);
        WorkFolder folder;
        ActiveEditor editor;
        ui::TPimoEditor* form = editor.Form.get();
        QVERIFY(editor.LoseColours(folder));

        bool sawLostWhileOpen = false;
        auto* watch = new QTimer(form);
        connect(watch, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget() != nullptr)
                sawLostWhileOpen = SelectionsOf(*form) == QStringLiteral("-1 10 -1");
        });
        watch->start(5);
        if (dialog == QStringLiteral("Show")) {
            AnswerNextBox(QMessageBox::Ok);
            form->BitBtnShow->click();
        } else {
            AnswerNextBox(QMessageBox::No);
            form->BitBtnNew->click();
        }
        watch->stop();

        QVERIFY(sawLostWhileOpen);
        QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
        QTRY_COMPARE(SelectionsOf(*form), QStringLiteral("2 10 3"));
        QCOMPARE(form->ColorBox1->currentText(), QStringLiteral("  5 Blue"));
        QCOMPARE(form->ColorBox3->currentText(), QStringLiteral("  6 Light Blue"));
    }

    void comingBackFromAnotherApplicationGivesLostColoursTheirDefault() {
        WorkFolder folder;
        ActiveEditor editor;
        ui::TPimoEditor* form = editor.Form.get();
        QVERIFY(editor.LoseColours(folder));

        OtherApplication other;
        QVERIFY(other.Started());
        QTRY_VERIFY_WITH_TIMEOUT(other.Shown(), 10000);
        const QString otherWindow = other.Window();

        QVERIFY(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherWindow}));
        QTRY_VERIFY_WITH_TIMEOUT(!form->isActiveWindow(), 10000);
        // Away from the window nothing changes, once every event of the
        // display has been handled.
        QGuiApplication::sync();
        QCOMPARE(SelectionsOf(*form), QStringLiteral("-1 10 -1"));

        QVERIFY(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                         QString::number(form->winId())}));
        QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
        QTRY_COMPARE(SelectionsOf(*form), QStringLiteral("2 10 3"));
    }

    // Load asks first. Whether the window is active again before the file
    // is read or only after depends on the window manager's timing, so the
    // lost colours show either at once or at the next activation; the next
    // dialog box gives them their defaults in either case.
    void loadThroughItsQuestionLeavesNoColourLostForLong() {
        WorkFolder folder;
        ActiveEditor editor;
        ui::TPimoEditor* form = editor.Form.get();
        QVERIFY(WriteFile(folder.Path(QStringLiteral("LOST")), FileOf({kLostColours})));
        form->FileNameEdit1->SetText(QStringLiteral("LOST"));
        AnswerNextBox(QMessageBox::Yes);
        form->BitBtnLoad->click();
        QCOMPARE(form->StatusBar1->PanelText(1), QStringLiteral("File LOST read."));
        QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
        AnswerNextBox(QMessageBox::Ok);
        form->BitBtnShow->click();
        QTRY_COMPARE(SelectionsOf(*form), QStringLiteral("2 10 3"));
    }

    // Every box opens over the editor, raised and active: after the window
    // was moved, and while the level map is the active window.
    void everyBoxOpensOverTheEditorRaised_data() {
        QTest::addColumn<bool>("fromTheMap");
        QTest::newRow("after the window was moved") << false;
        QTest::newRow("while the level map is active") << true;
    }
    void everyBoxOpensOverTheEditorRaised() {
        QFETCH(bool, fromTheMap);
        WorkFolder folder;
        ActiveEditor editor;
        ui::TPimoEditor* form = editor.Form.get();
        if (fromTheMap) {
            form->ShowLevelMap();
            QWidget* map = form->LevelMap();
            QVERIFY(QTest::qWaitForWindowExposed(map));
            QVERIFY(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                             QString::number(map->winId())}));
            QTRY_VERIFY_WITH_TIMEOUT(map->isActiveWindow(), 10000);
        } else {
            const QPoint from = form->pos();
            QVERIFY(Xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"),
                             QString::number(form->winId()), QStringLiteral("30"),
                             QStringLiteral("25")}));
            QTRY_VERIFY_WITH_TIMEOUT(form->pos() != from, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
        }
        QWidget* parent = nullptr;
        bool active = false;
        QString topmost;
        WId boxId = 0;
        bool answered = false;
        QElapsedTimer seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            if (!seen.isValid())
                seen.start();
            // Raised and active once the window manager has had its turn.
            if (!box->isActiveWindow() && !seen.hasExpired(5000))
                return;
            poll.stop();
            parent = box->parentWidget();
            active = box->isActiveWindow();
            boxId = box->winId();
            // The window manager's stacking order, bottom first.
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
            xprop.waitForFinished();
            const QString ids = QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
            topmost = ids.section(QLatin1Char(' '), -1);
            box->button(QMessageBox::Ok)->click();
            answered = true;
        });
        poll.start(10);
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+c")}));
        QTRY_VERIFY_WITH_TIMEOUT(answered, 15000);
        QCOMPARE(parent, form->window());
        QVERIFY(active);
        QCOMPARE(topmost.toULongLong(nullptr, 0), static_cast<qulonglong>(boxId));
        QCOMPARE(form->StatusBar1->PanelText(1),
                 QStringLiteral("Screen definition string copied to Clipboard, length 13."));
    }

    // A box that kept its selection keeps it through every activation.
    void selectionsThatWereNotLostStay() {
        WorkFolder folder;
        ActiveEditor editor;
        ui::TPimoEditor* form = editor.Form.get();
        form->ColorBox1->UserSelect(7);
        form->ColorBox3->UserSelect(14);
        AnswerNextBox(QMessageBox::Ok);
        form->BitBtnShow->click();
        QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
        QGuiApplication::sync(); // every event of the display handled
        QCOMPARE(SelectionsOf(*form), QStringLiteral("7 10 14"));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], kOtherWindowFlag) == 0)
        return RunOtherApplication(argc, argv);
    QApplication app(argc, argv);
    ActivationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ActivationTest.moc"
