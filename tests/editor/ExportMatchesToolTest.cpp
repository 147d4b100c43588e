// The window's ASM-Export of a level and `pimo-level asm` of the file that
// Save wrote for it give the same bytes.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"

#include <QProcess>
#include <QPushButton>

using namespace pimo;
using namespace pimo::test;

namespace {

QString OnDisk(const QString& typedName) {
    return QString(typedName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

class ExportMatchesToolTest : public QObject {
    Q_OBJECT
  private slots:
    void exportMatchesTheTool_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("startFile");
        const QByteArray twoTextLineScreen = "0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82";
        QTest::newRow("edited screens, default name")
            << QStringLiteral("DSK\\RIRIZE-L01") << QByteArray();
        QTest::newRow("name beyond ASCII") << QStringLiteral("DSK\\Höhle") << QByteArray();
        QTest::newRow("long, empty and 8-bit lines")
            << QStringLiteral("LEVEL.TXT")
            << FileOf({twoTextLineScreen, "", QByteArray(81, 'Q'), "0000\xC3\xA9\xFF\x80", "  x\t",
                       QByteArray(40, 'R')});
        QByteArrayList twenty;
        for (int k = 1; k <= 20; ++k)
            twenty << "0000c0Wk0Wd0W" + QByteArray(k * 4, 'a' + k % 26);
        QTest::newRow("twenty screens, a colon in the name")
            << QStringLiteral("C:LEVEL1") << FileOf(twenty);
    }
    void exportMatchesTheTool() {
        QFETCH(QString, field);
        QFETCH(QByteArray, startFile);
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(field);
        if (startFile.isNull()) {
            // Edits by hand on three screens, the last one still on view.
            editor.ClickPalette(ikSpider);
            editor.ClickPalette(ikWater);
            editor.ClickTab(2);
            editor.ClickPalette(ikWall);
            f.ColorBox2->UserSelect(7);
            f.cbNeigbourDown->UserSelect(3);
            editor.ClickTab(3);
            editor.ClickPalette(ikBat);
        } else {
            QVERIFY(WriteFile(folder.Path(OnDisk(field)), startFile));
            editor.Dialogs.Answers.push_back(ui::mrYes);
            editor.Click(f.BitBtnLoad);
            editor.ClickPalette(ikSpider);
        }
        editor.Click(f.BitBtnSave);
        editor.Click(f.BitBtnAsm);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        const QByteArray exported = ReadFile(folder.Path(OnDisk(field) + QStringLiteral(".asm")));
        QVERIFY(exported.startsWith("*      ROOM "));

        QProcess tool;
        tool.setWorkingDirectory(folder.Path());
        tool.start(QStringLiteral(PIMO_LEVEL_TOOL),
                   {QStringLiteral("asm"), OnDisk(field), QStringLiteral("--name"), field,
                    QStringLiteral("-o"), QStringLiteral("tool.asm")});
        QVERIFY2(tool.waitForFinished(60000), qPrintable(tool.errorString()));
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 tool.readAllStandardError().constData());
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("tool.asm"))), exported);
    }
};

QTEST_MAIN(ExportMatchesToolTest)
#include "ExportMatchesToolTest.moc"
