// The window's activation on a real desktop (X server and window manager):
// each colour box that lost its selection gets its default whenever the
// window becomes active again, after a dialog box and after the user was in
// another application, and not before. Run by scripts/run-on-desktop.sh.
#include "EditorTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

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

bool Xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QString SelectionsOf(const ui::TPimoEditor& f) {
    return QStringLiteral("%1 %2 %3")
        .arg(f.ColorBox1->ItemIndex())
        .arg(f.ColorBox2->ItemIndex())
        .arg(f.ColorBox3->ItemIndex());
}

// A second application: one plain window that prints its X window id.
int RunOtherApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Another application"));
    window.resize(400, 300);
    window.show();
    std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class ActivationTest : public QObject {
    Q_OBJECT
    std::unique_ptr<WorkFolder> folder;
    std::unique_ptr<ui::TPimoEditor> form;
    ScriptedDialogs scripted;

    // Loads the screen with lost colours while the window stays active: the
    // test answers the Load question itself, so no dialog box opens.
    void LoseColours() {
        QVERIFY(WriteFile(folder->Path(QStringLiteral("LOST")), FileOf({kLostColours})));
        form->FileNameEdit1->SetText(QStringLiteral("LOST"));
        scripted.Answers = {ui::mrYes};
        ui::SetDialogs(&scripted);
        form->BitBtnLoad->click();
        ui::SetDialogs(nullptr);
        QCOMPARE(SelectionsOf(*form), QStringLiteral("-1 10 -1"));
        QVERIFY(form->isActiveWindow());
    }

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // A window manager keeps the active window on the root window.
        QVERIFY2(Xdotool({QStringLiteral("getactivewindow")}) ||
                     Xdotool({QStringLiteral("get_num_desktops")}),
                 "no window manager on this display");
    }

    void init() {
        folder = std::make_unique<WorkFolder>();
        form = std::make_unique<ui::TPimoEditor>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get(), 10000));
    }

    void cleanup() {
        ui::SetDialogs(nullptr);
        form.reset();
        folder.reset();
    }

    void firstActivationGivesTheDefaults() {
        QCOMPARE(SelectionsOf(*form), QStringLiteral("2 10 3"));
    }

    void closingDialogBoxGivesLostColoursTheirDefault_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("message box of Show") << "Show";
        QTest::newRow("question of New, answered No") << "New";
    }
    void closingDialogBoxGivesLostColoursTheirDefault() {
        QFETCH(QString, dialog);
        LoseColours();

        bool sawLostWhileOpen = false;
        auto* watch = new QTimer(form.get());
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
        LoseColours();

        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--other-window")});
        QVERIFY(other.waitForStarted());
        auto stopOther = qScopeGuard([&other] {
            other.kill();
            other.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(other.canReadLine(), 10000);
        const QString otherWindow = QString::fromLatin1(other.readLine()).trimmed();

        QVERIFY(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherWindow}));
        QTRY_VERIFY_WITH_TIMEOUT(!form->isActiveWindow(), 10000);
        // Away from the window nothing changes.
        QTest::qWait(100);
        QCOMPARE(SelectionsOf(*form), QStringLiteral("-1 10 -1"));

        QVERIFY(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                         QString::number(form->winId())}));
        QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
        QTRY_COMPARE(SelectionsOf(*form), QStringLiteral("2 10 3"));
    }

    // Load asks first, so the window becomes active again only after the
    // file was read: a screen read with lost colours shows the defaults.
    void loadThroughItsQuestionEndsWithTheDefaults() {
        QVERIFY(WriteFile(folder->Path(QStringLiteral("LOST")), FileOf({kLostColours})));
        form->FileNameEdit1->SetText(QStringLiteral("LOST"));
        AnswerNextBox(QMessageBox::Yes);
        form->BitBtnLoad->click();
        QCOMPARE(form->StatusBar1->PanelText(1), QStringLiteral("File LOST read."));
        QCOMPARE(SelectionsOf(*form), QStringLiteral("-1 10 -1"));
        QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
        QTRY_COMPARE(SelectionsOf(*form), QStringLiteral("2 10 3"));
    }

    // A box that kept its selection keeps it through every activation.
    void selectionsThatWereNotLostStay() {
        form->ColorBox1->UserSelect(7);
        form->ColorBox3->UserSelect(14);
        AnswerNextBox(QMessageBox::Ok);
        form->BitBtnShow->click();
        QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
        QTest::qWait(100);
        QCOMPARE(SelectionsOf(*form), QStringLiteral("7 10 14"));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--other-window") == 0)
        return RunOtherApplication(argc, argv);
    QApplication app(argc, argv);
    ActivationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ActivationTest.moc"
