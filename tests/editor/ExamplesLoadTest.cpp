// The example levels load in the window as they are written: every screen is
// entered and left without a message, and is stored again as its line.
#include "EditorTestSupport.h"

#include <QCheckBox>
#include <QTabBar>

using namespace pimo;
using namespace pimo::test;

class ExamplesLoadTest : public QObject {
    Q_OBJECT
  private slots:
    void everyScreenLoadsAndIsStoredAsWritten_data() {
        QTest::addColumn<QString>("level");
        for (const char* name : {"first-steps", "river-temple", "loose-ends"})
            QTest::newRow(name)
                << QStringLiteral(PIMO_SOURCE_DIR "/examples/%1.lvl").arg(QString::fromUtf8(name));
    }

    void everyScreenLoadsAndIsStoredAsWritten() {
        QFETCH(QString, level);
        const QList<QByteArray> lines = ReadFile(level).split('\n');
        QVERIFY(lines.size() > 3);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Links stay as written, the one-way ones of loose-ends included.
        f.cbAutoReturn->setChecked(false);
        f.FileNameEdit1->SetText(level);
        editor.Dialogs.Answers.push_back(ui::mrYes);
        f.BitBtnLoadClick();
        QCOMPARE(editor.Status(), QStringLiteral("File %1 read.").arg(level));
        int screens = 0;
        for (const QByteArray& line : lines)
            screens += !line.trimmed().isEmpty();
        for (int screen = 2; screen <= screens; ++screen)
            editor.Click(f.TabScreen->TabBar(), Qt::LeftButton,
                         f.TabScreen->TabBar()->tabRect(screen - 1).center());
        editor.Click(f.TabScreen->TabBar(), Qt::LeftButton,
                     f.TabScreen->TabBar()->tabRect(0).center());
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(editor.Dialogs.Messages, QStringList());
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        for (int screen = 1; screen <= screens; ++screen)
            QCOMPARE(QByteArray::fromStdString(f.Screens[screen]), lines[screen - 1].trimmed());
    }
};

QTEST_MAIN(ExamplesLoadTest)
#include "ExamplesLoadTest.moc"
